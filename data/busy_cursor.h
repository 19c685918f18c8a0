// The hourglass for a long operation on the main thread, back to normal when the scope ends
// (also when it ends with an exception). Does nothing in a program without a GUI application.
#pragma once

class TBusyCursor {
 public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  bool FActive = false;
};
