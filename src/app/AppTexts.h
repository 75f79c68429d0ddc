#pragma once
// The fixed texts of the main window's start-up, help and exit.

namespace corvane::texts {

inline constexpr char kWindowTitle[] = "KOLT Corvane";
inline constexpr char kCannotAccessData[] = "Can not access Corvane Data file.";
inline constexpr char kExitQuestion[] = "\nDo you really want to exit from 'KOLT Corvane'?";
inline constexpr char kHelpMissing[] = "Help file does not exist!";
inline constexpr char kHelpFileName[] = "Help.pdf";
inline constexpr char kHelpNotOpened[] = "The help file could not be opened: no application for PDF files answered.";
inline constexpr char kFillButtonTitle[] = "Apply this\r\nmessage to\r\nlist items";

} // namespace corvane::texts
