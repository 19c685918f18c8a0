#pragma once

inline constexpr int kExitOk = 0;
inline constexpr int kExitValidation = 2;
inline constexpr int kExitEbayError = 3;
inline constexpr int kExitUsage = 64;
