// Messages and questions of a program without windows: headline and text on a stream, questions
// answered by the command line's --yes or --no.
#pragma once

#include <cstdio>

#include "shell/task_message.h"

class TCliPresenter : public TTaskPresenter {
 public:
  TCliPresenter(std::FILE* info, std::FILE* problems, bool answer) : FInfo(info), FProblems(problems), FAnswer(answer) {}
  void Show(const TTaskMessage& message) override;
  bool Ask(const TTaskMessage& question) override;

 private:
  void Print(std::FILE* out, const TTaskMessage& message) const;
  std::FILE* FInfo;
  std::FILE* FProblems;
  bool FAnswer;
};
