// Program-wide paths: where the settings file lives (its folder is the data folder of the database
// and of Categories.bin) and where the program itself lies.
#pragma once

#include <QString>

// Folder of the running program, ending with "/".
QString ProgramFolder();

// The user's configuration folder: $XDG_CONFIG_HOME, or ~/.config when it is unset or empty.
QString GetSpecialFolder();

// The settings file as "Pfad.ini" beside the program may move it: key "Ini" of section "Pfad".
// A leading asterisk stands for the program's folder ("*" the folder itself, "*name" and "*/name"
// a subfolder); a value without one is an absolute folder.
QString ResolveIniFileName(const QString& defaultFileName, const QString& programFolder = ProgramFolder());

// The full path of the settings file, fixed once at start-up (see InitIniFileName).
const QString& IniFileName();
// Fixes IniFileName: the user's configuration folder + "/Virelo/Virelo.ini", passed through
// ResolveIniFileName; creates the data folder when it is missing.
void InitIniFileName();
// For tests and tools that run on another data folder.
void SetIniFileName(const QString& fileName);
// The folder of IniFileName, ending with "/".
QString DataFolder();

// One fact of the program's version, compiled in from the build: "ProductVersion" (major.minor,
// for example "4.07"), "FileVersion" (the full version), "ProductName", "CompanyName",
// "FileDescription" and "LegalCopyright"; any other key gives "Undefiniert".
QString GetVersionInfo(const QString& key);

// The user's folder for temporary files ($TMPDIR, else /tmp), ending with "/".
QString GetTempDir();

// A new GUID in its braced registry form: "{" 8-4-4-4-12 upper-case hexadecimal digits "}",
// 38 characters, from libuuid.
QString CreateGuidString();

// Replaces every occurrence of `oldText` by `newText` (case-sensitive) and repeats on the result
// until a pass leaves the length unchanged: ReplaceAllRepeated(text, "  ", " ") collapses runs of
// blanks. A pass that lengthens the text ends it as well (it would never stop).
QString ReplaceAllRepeated(const QString& text, const QString& oldText, const QString& newText);

// Diagnostic log levels and the one-line log: "<program file name> <tag> <text>" on standard error.
enum TLogLevel { llVerbose = 0, llInformation = 1, llWarning = 2, llError = 3, llCriticalError = 4 };
// "[VERBOSE]", "[INFORMATION]", "[WARNING]", "[ERROR]", "[CRITICAL ERROR]"; empty for other levels.
QString LogLevelTag(int level);
QString LogLine(int level, const QString& text);
void WriteLog(int level, const QString& text);
