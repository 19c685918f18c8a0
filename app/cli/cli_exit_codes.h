// Exit codes of virelo-cli.
#pragma once

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a file that could not be written, any other failure
inline constexpr int kExitValidation = 2;
inline constexpr int kExitEbayError = 3;
inline constexpr int kExitUsage = 64;
inline constexpr int kExitCancelled = 130;  // Ctrl+C, as shells report an interrupted command
