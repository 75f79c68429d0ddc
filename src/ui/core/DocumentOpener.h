#pragma once
// Opening a file with the desktop's default application, behind one
// replaceable opener so that tests can see what would be opened.

#include <QString>

namespace corvane {

class DocumentOpener
{
public:
    virtual ~DocumentOpener() = default;
    // True when the document was handed to an application.
    virtual bool openDocument(const QString &path) = 0;
};

// Installs the opener (not owned); null restores the desktop's.
void setDocumentOpener(DocumentOpener *opener);

// Opens path with the application the desktop associates with its type.
bool openDocument(const QString &path);

// Opens path; when no application takes it, shows reason and where the file
// is, so that it can still be opened by hand. True when it was opened.
bool openDocumentOrSayWhere(const QString &path, const QString &reason);

} // namespace corvane
