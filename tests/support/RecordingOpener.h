#pragma once
// Installs itself as the document opener: records every document that would
// have been opened and answers as told, so no viewer ever starts in a test.

#include "ui/core/DocumentOpener.h"

#include <QStringList>

class RecordingOpener final : public corvane::DocumentOpener
{
public:
    RecordingOpener() { corvane::setDocumentOpener(this); }
    ~RecordingOpener() override { corvane::setDocumentOpener(nullptr); }

    bool openDocument(const QString &path) override
    {
        opened.append(path);
        return succeeds;
    }

    QStringList opened;
    bool succeeds = true;
};
