p='/work/wt-e/search/typo_variants.h'
s=open(p).read()
old='''// exactly one expression and is never cut; blanks inside a variant become plus signs and tildes
// blanks, as in JoinTypoVariants. A variant that does not fit even alone into "(...)" of
// maxLength cannot be sent and is left out. No variants give no expression.
QStringList SplitTypoExpressions(const QStringList& variants, qsizetype maxLength);'''
new='''// exactly one expression and is never cut; blanks inside a variant become `blankAs` (plus signs
// for Finding's keywords, as in JoinTypoVariants; Browse's q keeps blanks) and tildes blanks. A
// variant that does not fit even alone into "(...)" of maxLength cannot be sent and is left out.
// No variants give no expression.
QStringList SplitTypoExpressions(const QStringList& variants, qsizetype maxLength, QChar blankAs = u'+');'''
assert old in s; s=s.replace(old,new)
old='''QStringList BuildTypoExpressions(const QString& text, qsizetype maxLength);'''
new='''QStringList BuildTypoExpressions(const QString& text, qsizetype maxLength, QChar blankAs = u'+');'''
assert old in s; s=s.replace(old,new)
open(p,'w').write(s)
p='/work/wt-e/search/typo_variants.cpp'
s=open(p).read()
for old,new in [('''QString ToKeywordSyntax(QString expression)
{
    expression.replace(u' ', u'+');''','''QString ToKeywordSyntax(QString expression, QChar blankAs = u'+')
{
    expression.replace(u' ', blankAs);'''),
('''QStringList SplitTypoExpressions(const QStringList& variants, qsizetype maxLength)''','''QStringList SplitTypoExpressions(const QStringList& variants, qsizetype maxLength, QChar blankAs)'''),
('''        expressions.append(ToKeywordSyntax(std::move(current)));''','''        expressions.append(ToKeywordSyntax(std::move(current), blankAs));'''),
('''QStringList BuildTypoExpressions(const QString& text, qsizetype maxLength)
{
    return SplitTypoExpressions(BuildTypoVariantList(text), maxLength);''','''QStringList BuildTypoExpressions(const QString& text, qsizetype maxLength, QChar blankAs)
{
    return SplitTypoExpressions(BuildTypoVariantList(text), maxLength, blankAs);''')]:
    assert old in s, old; s=s.replace(old,new)
open(p,'w').write(s)
