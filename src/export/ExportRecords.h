#pragma once
// The records the sent-items and templates exports read: plain copies of what
// their windows show, so the writer needs neither window nor store.

#include <QString>

namespace corvane {

struct SentExportRecord
{
    QString Number;
    QString Message;
    QString Date;
    QString Status;
};

struct TemplateExportRecord
{
    QString Message;
};

} // namespace corvane
