/*
 * Checks a TSearchMask against the search rules and reports the first rule broken as a
 * TValidationFailure: a headline, a message, the control to focus and whether the window should
 * re-enable its controls. Each check returns at once, so a later rule is only reported after all
 * earlier ones pass. EnableControls is true for the missing-criteria failure and the end-time
 * failures, and false for the price and distance failures.
 */
#include "search/search_validation.h"

namespace {

// The message is read as UTF-8 because it holds umlauts; the focus name is plain ASCII.
TValidationFailure TimeRange(const char* text, const char* focus) {
  return {QStringLiteral("Ungültiger Zeitbereich"), QString::fromUtf8(text), QString::fromLatin1(focus), true};
}

}  // namespace

std::optional<TValidationFailure> ValidateMask(const TSearchMask& m, platform::TDateTime now, const QLocale& locale) {
  // Keywords, seller and category are the three ways to say what to search; when none is given, no
  // other rule is checked.
  if (m.SearchText.isEmpty() && m.Seller.isEmpty() && m.CategoryId == 0)
    return TValidationFailure{QStringLiteral("Ungenügende Eingabeparameter"),
                              QStringLiteral("Um eine Suche durchzuführen muss ein Suchbegriff, ein Verkäufername "
                                             "oder eine Kategorie eingeben bzw. ausgewählt werden."),
                              QStringLiteral("CbxSearchText"), true};
  // The end times are checked only at the "Zeitbereich" position, and a time of 0 is an empty
  // field that skips its own tests. For example, with From set and To at 0, only the test of From
  // against now runs.
  if (m.EndDate == kEndDateTimeRange) {
    const bool from = m.EndTimeFrom > 0, to = m.EndTimeTo > 0;
    if (from && m.EndTimeFrom < now)
      return TimeRange("Der Beginn (Von) des Zeitbereichs muss in der Zukunft liegen.", "EdtEndTimeFrom");
    if (to && m.EndTimeTo < now)
      return TimeRange("Das Ende (Bis) des Zeitbereichs muss in der Zukunft liegen.", "EdtEndTimeTo");
    if (from && to && m.EndTimeTo < m.EndTimeFrom)
      return TimeRange("Das Ende des Zeitbereichs (Bis) darf nicht vor dem Anfang (Von) liegen.", "EdtEndTimeFrom");
  }
  // A grouped number ("1.000" in German) would be sent with its group separator turned into a
  // decimal point; only plain numbers with at most a decimal separator pass.
  QLocale prices = locale;
  prices.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
  bool minOk = true, maxOk = true;
  // An empty field is valid and counts as 0, but the range test below needs both fields, so that 0
  // is never compared. With a German locale, "1.000" fails here because of RejectGroupSeparator
  // and gives "Ungültiger Mindestpreis".
  const double min = m.PriceMin.isEmpty() ? 0 : prices.toDouble(m.PriceMin, &minOk);
  if (!m.PriceMin.isEmpty() && !minOk)
    return TValidationFailure{QStringLiteral("Ungültiger Mindestpreis"),
                              QStringLiteral("Bitte geben Sie einen gültigen Mindespreis ein."),
                              QStringLiteral("EdtPriceMin"), false};
  const double max = m.PriceMax.isEmpty() ? 0 : prices.toDouble(m.PriceMax, &maxOk);
  if (!m.PriceMax.isEmpty() && !maxOk)
    return TValidationFailure{QStringLiteral("Ungültiger Maximalpreis"),
                              QStringLiteral("Bitte geben Sie einen gültigen Maximalpreis ein."),
                              QStringLiteral("EdtPriceMax"), false};
  // Equal prices pass; only a minimum strictly above the maximum fails.
  if (!m.PriceMin.isEmpty() && !m.PriceMax.isEmpty() && min > max)
    return TValidationFailure{QStringLiteral("Ungültiger Preisbereich"),
                              QStringLiteral("Der Mindestpreis muss kleiner oder gleich dem Maximalpreis sein."),
                              QStringLiteral("EdtPriceMin"), false};
  bool distanceOk = true;
  // The number is parsed only for the check, and its value is dropped. An empty field leaves
  // distanceOk true, and QString::toInt reads the text in the C locale, not `locale`.
  if (!m.MaxDistance.isEmpty()) m.MaxDistance.toInt(&distanceOk);
  if (!distanceOk)
    return TValidationFailure{QStringLiteral("Ungültiger Umkreiseingabe"),
                              QStringLiteral("Bitte geben Sie einen gültigen Wert für den Umkreis ein."),
                              QStringLiteral("EdtMaxDistance"), false};
  // The postal code and the distance must both be filled or both be empty; in either failing case,
  // the focus goes to the distance field.
  if (m.PostalCode.isEmpty() != m.MaxDistance.isEmpty())
    return TValidationFailure{QStringLiteral("Fehlende PLZ oder Umkreis"),
                              QStringLiteral("Für eine Umkreissuche müssen Sie Postleitzahl und Umkreis eingeben."),
                              QStringLiteral("EdtMaxDistance"), false};
  return std::nullopt;
}
