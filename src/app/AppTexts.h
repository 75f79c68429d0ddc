#pragma once
// The fixed texts of the main window's start-up, help and exit.

namespace corvane::texts {

inline constexpr char kWindowTitle[] = "KOLT Corvane";
inline constexpr char kCannotAccessData[] = "Can not access Corvane Data file.";
inline constexpr char kExitQuestion[] = "\nDo you really want to exit from 'KOLT Corvane'?";
inline constexpr char kHelpMissing[] = "Help file does not exist!";
inline constexpr char kHelpFileName[] = "Help.pdf";
inline constexpr char kHelpNotOpened[] = "The help file could not be opened: no application for PDF files answered.";
// On one line: three lines made the column, and so the window, wider than a small screen.
inline constexpr char kFillButtonTitle[] = "A&pply this message to list items";

} // namespace corvane::texts
