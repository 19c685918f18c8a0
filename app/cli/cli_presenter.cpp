/*
 * Prints task messages to one of two streams and answers every question with the fixed answer
 * given at construction, printing that answer after the question.
 */
#include "cli_presenter.h"

void TCliPresenter::Print(std::FILE* out, const TTaskMessage& message) const {
  std::fprintf(out, "%s\n", qPrintable(message.Headline));
  if (!message.Text.isEmpty()) std::fprintf(out, "%s\n", qPrintable(message.Text));
  std::fflush(out);
}

void TCliPresenter::Show(const TTaskMessage& message) {
  Print(message.Kind == TTaskKind::Information ? FInfo : FProblems, message);
}

bool TCliPresenter::Ask(const TTaskMessage& question) {
  Print(FProblems, question);
  std::fprintf(FProblems, "%s\n", FAnswer ? "-> Ja" : "-> Nein");
  return FAnswer;
}
