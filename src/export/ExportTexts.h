#pragma once
// The fixed texts of the exports. Messages go through Show_MessageBox.

namespace corvane::texts {

inline constexpr char kSentItemsEmpty[] = "Sent items list is empty.";
inline constexpr char kTemplatesEmpty[] = "Templates list is empty.";
inline constexpr char kFileAccessError[] = "Error in file accessing.";
inline constexpr char kExportOpenFailed[] = "The exported file could not be opened.";
// Format: arg(file name).
inline constexpr char kReplaceQuestion[] = "A file named \"%1\" already exists.\n\nDo you want to replace it?";

} // namespace corvane::texts
