/*
 * Checks the country list of the search mask: 245 labels of the form "Name (XX)", reached by
 * position through CountryCount and CountryLabel, and GetCountryCode, which takes the code out of
 * a label. Deutschland, Österreich and Schweiz open the list. The rest runs alphabetically by
 * German name, with those three listed again in their alphabetical places. Positions outside the
 * list yield empty text.
 */
#include "search/countries.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Scans from position 0 and returns the first label equal to the text, or -1 if none matches. For
// the three neighbours this is their place at the top, not the later repeat.
int PositionOf(const char* label)
{
    const QString wanted = QString::fromUtf8(label);
    for (int position = 0; position < CountryCount(); ++position) {
        if (CountryLabel(position) == wanted)
            return position;
    }
    return -1;
}

TEST(Countries, HoldTheCodesInListOrder)
{
    const QString expected = QStringLiteral(
        "DE, AT, CH, AF, EG, AL, DZ, AS, AD, AO, AI, AQ, AG, GQ, AR, AM, AW, AZ, ET, AU, BS, BH, BD, BB, BE, BZ, "
        "BJ, BM, BT, BO, BA, BW, BV, BR, IO, VG, BN, BG, BF, BI, KY, CL, CN, CC, CK, CR, DK, DE, DM, DO, DJ, EC, "
        "SV, CI, ER, EE, FK, FO, FJ, FI, FR, TF, GF, PF, MK, GA, GM, GE, GH, GI, GD, GR, GL, GB, GP, GU, GT, GG, "
        "GN, GW, GY, HT, HM, HN, HK, IN, ID, IQ, IR, IE, IS, IL, IT, JM, JP, YE, JE, JO, KH, CM, CA, CV, KZ, QA, "
        "KE, KG, KI, CO, KM, CG, CD, HR, CU, KW, LA, LS, LV, LB, LR, LY, LI, LT, LU, MO, MG, MW, MY, MV, ML, MT, "
        "MA, MH, MQ, MR, MU, YT, MX, FM, MD, MC, MN, ME, MS, MZ, MM, NA, NR, NP, NC, NZ, NI, NL, AN, NE, NG, NU, "
        "MP, NF, KP, NO, OM, AT, TP, PK, PW, PA, PG, PY, PE, PH, PN, PL, PT, PR, RE, RW, RO, RU, KN, LC, VC, GS, "
        "ZM, WS, SM, ST, SA, SE, CH, SN, RS, YU, SC, SL, ZW, SG, SK, SI, SB, SO, ES, LK, SH, PM, SD, ZA, KR, SR, "
        "SJ, SZ, SY, TJ, TW, TZ, TH, TG, TK, TO, TT, TD, CZ, TR, TN, TM, TC, TV, UG, UA, HU, US, UY, AA, UZ, VU, "
        "VA, VE, AE, VN, VI, WF, CX, BY, EH, CF, CY");
    // Stops here on a size mismatch, so the joined comparison below runs only when the counts
    // agree.
    ASSERT_EQ(CountryCount(), 245);
    QStringList codes;
    for (int position = 0; position < CountryCount(); ++position)
        codes.append(GetCountryCode(CountryLabel(position)));
    EXPECT_EQ(codes.join(QStringLiteral(", ")), expected);
}

TEST(Countries, StartWithTheNeighboursAndListThemAgainInPlace)
{
    EXPECT_EQ(CountryLabel(0), QStringLiteral("Deutschland (DE)"));
    EXPECT_EQ(CountryLabel(1), QStringLiteral("Österreich (AT)"));
    EXPECT_EQ(CountryLabel(2), QStringLiteral("Schweiz (CH)"));
    EXPECT_EQ(CountryLabel(244), QStringLiteral("Zypern (CY)"));
    // Ägypten lies between Afghanistan and Albanien, so the umlaut sorts as its base letter.
    EXPECT_EQ(PositionOf("Ägypten (EG)"), PositionOf("Afghanistan (AF)") + 1);
    EXPECT_EQ(PositionOf("Albanien (AL)"), PositionOf("Ägypten (EG)") + 1);
    // Position 47, right after DK in the code list, holds Deutschland a second time.
    EXPECT_EQ(CountryLabel(47), QStringLiteral("Deutschland (DE)"));
}

TEST(Countries, KeepTheUnusualNamesInTheirPlaces)
{
    EXPECT_EQ(PositionOf("Mazedonien (MK)"), PositionOf("Französisch-Polynesien (PF)") + 1);
    EXPECT_EQ(PositionOf("Gabun (GA)"), PositionOf("Mazedonien (MK)") + 1);
    EXPECT_EQ(PositionOf("USA Militäradresse (AA)"), PositionOf("Uruguay (UY)") + 1);
    EXPECT_EQ(PositionOf("Weihnachtsinseln (CX)"), PositionOf("Wallis und Futuna Inseln (WF)") + 1);
    for (const char* label : {"British Virgin Islands (VG)", "US Virgin Islands (VI)", "Niederländische Antillen (AN)",
                              "Ost-Timor (TP)", "Serbien und Montenegro (YU)", "Serbien (RS)", "Montenegro (ME)",
                              "Kongo, Demokratische Republik (CD)"}) {
        // PositionOf gives -1 for a missing label, so requiring 3 or more checks that each label
        // exists and is not one of the three leading neighbours.
        EXPECT_GE(PositionOf(label), 3) << label;
    }
}

TEST(Countries, UnknownPositionYieldsEmptyText)
{
    EXPECT_TRUE(CountryLabel(-1).isEmpty());
    // 245 is one past the last valid position.
    EXPECT_TRUE(CountryLabel(245).isEmpty());
}

TEST(GetCountryCode, TakesTheTwoLettersInParentheses)
{
    const struct
    {
        const char* text;
        const char* code;
    } cases[] = {
        {"Kongo, Demokratische Republik (CD)", "CD"},
        {"Deutschland (DE)", "DE"},
        {"", "DE"}, // no country chosen
        {"Land ohne Code", ""},
        {"Land (ABC)", "AB"},
    };
    // Empty text gives DE and text without parentheses gives an empty code. Only the first two
    // letters after the opening parenthesis are taken, so "(ABC)" gives AB.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetCountryCode(QString::fromUtf8(c.text)), QString::fromUtf8(c.code));
    }
}

} // namespace
