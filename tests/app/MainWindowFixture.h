#pragma once
// A real main window over a temporary resource folder, with the scripted
// prompter and a scripted open panel, and typed access to its controls.

#include "app/CorvaneAppDelegate.h"
#include "ui/core/FileChooser.h"
#include "recipients/RecipientTableModel.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Answers the open panel with the next scripted path (empty: cancel) and
// counts how often it was asked.
class ScriptedFileChooser final : public corvane::FileChooser
{
public:
    ScriptedFileChooser() { corvane::setFileChooser(this); }
    ~ScriptedFileChooser() override { corvane::setFileChooser(nullptr); }

    QString chooseFileToOpen(QWidget *, const QString &) override
    {
        ++asked;
        return paths.isEmpty() ? QString() : paths.takeFirst();
    }

    QStringList paths;
    int asked = 0;
};

struct MainWindowFixture
{
    explicit MainWindowFixture(const QString &resourcePath)
        : window(std::make_unique<CorvaneAppDelegate>(resourcePath))
    {
    }

    template<class T>
    T *get(const char *name) const
    {
        T *widget = window->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("main window has no %s", name);
        return widget;
    }

    QLineEdit *numberField() const { return get<QLineEdit>("_numberEdit"); }
    QPlainTextEdit *composer() const { return get<QPlainTextEdit>("_messageEdit"); }
    QTableView *table() const { return get<QTableView>("idTableView"); }
    QLabel *countLabel() const { return get<QLabel>("_gsm_list_count"); }
    QLabel *lengthLabel() const { return get<QLabel>("_Msg_char_count"); }
    QCheckBox *option(const char *name) const { return get<QCheckBox>(name); }
    QPushButton *button(const char *name) const { return get<QPushButton>(name); }

    void typeNumberAndAdd(const QString &text)
    {
        numberField()->clear();
        QTest::keyClicks(numberField(), text);
        QTest::mouseClick(button("_add_btn"), Qt::LeftButton);
    }

    QStringList numbers() const
    {
        QStringList out;
        for (const RecipientEntry &row : window->nsListDataObject()->list().rows())
            out << row.Number;
        return out;
    }

    std::unique_ptr<CorvaneAppDelegate> window;
};
