#include "ui/stores/StoreWindow.h"

#include "core/Prompter.h"
#include "ui/core/Appearance.h"
#include "ui/core/ModalRun.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "ui/core/ScopedPleaseWait.h"
#include "ui/core/TableSelection.h"
#include "ui/stores/StoreWindowLoad.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <numeric>

namespace {

const QString kClearAllQuestion = QStringLiteral(
    "\nThis option will clear the entire list contents. Are you sure you want to continue clearing the entire list?");

} // namespace

corvane::StoreWindow::StoreWindow(QWidget *parent)
    : QDialog(parent), plz_wait_Window(new PleaseWait_Modeless(this))
{
}

corvane::StoreWindow::~StoreWindow() = default;

void corvane::StoreWindow::awakeFromNib(const StoreWindowParts &parts)
{
    m_parts = parts;
    QTableView *table = m_parts.table;
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    connect(m_parts.clearSelected, &QPushButton::clicked, this, &StoreWindow::Clear_Sel_Btn);
    connect(m_parts.clearAll, &QPushButton::clicked, this, &StoreWindow::Clear_All_Btn);
    connect(m_parts.exportList, &QPushButton::clicked, this, &StoreWindow::Export_Btn);
    connect(m_parts.close, &QPushButton::clicked, this, &StoreWindow::Cancel_Btn);
    applyApplicationBackground(this);
}

QString corvane::StoreWindow::countText() const
{
    return m_parts.count->text();
}

QString corvane::StoreWindow::unreadableText() const
{
    return m_parts.unreadable->text();
}

void corvane::StoreWindow::openWhileLoading()
{
    startLoading();
    waitBeforeShowingStoreWindow();
    runModal(this);
    stopLoading();
}

void corvane::StoreWindow::startLoading()
{
    LoadItems();
    m_parts.unreadable->clear();
    showCount();
    const int generation = ++m_generation;
    m_loading = true;
    m_loader.stopAndWait();
    m_loader.start([this, generation](const std::atomic<bool> &cancelled) {
        // Reading and parsing stay on this thread; every change to the list
        // is handed to the interface thread.
        const LoadPost post = [this, generation](std::function<void()> change) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, change = std::move(change)] {
                    if (m_generation == generation)
                        change();
                },
                Qt::QueuedConnection);
        };
        const QString note = Load_Thread(post, cancelled);
        post([this, note] {
            m_parts.unreadable->setText(note);
            ListreloadData();
            m_parts.table->scrollToTop();
            m_loading = false;
            emit loadFinished();
        });
    });
}

void corvane::StoreWindow::stopLoading()
{
    m_loader.stopAndWait();
    m_loading = false;
}

int corvane::StoreWindow::rowCount() const
{
    return m_parts.table->model()->rowCount();
}

void corvane::StoreWindow::showCount()
{
    m_parts.count->setText(QStringLiteral("Total Items : %1").arg(rowCount()));
}

void corvane::StoreWindow::ListreloadData()
{
    m_parts.table->viewport()->update();
}

QList<int> corvane::StoreWindow::selectedRowsOrSayWhyNone()
{
    QList<int> rows;
    if (rowCount() == 0)
        Show_MessageBox(m_parts.emptyText);
    else if ((rows = selectedRows(m_parts.table)).isEmpty())
        Show_MessageBox(m_parts.selectOneText);
    if (rows.isEmpty())
        m_parts.table->setFocus();
    return rows;
}

void corvane::StoreWindow::Clear_Sel_Btn()
{
    const QList<int> listed = selectedRowsOrSayWhyNone();
    if (listed.isEmpty())
        return;
    const ScopedPleaseWait wait(*this);
    takeRows(listed);
    // The row now listed where the first deleted one was, so Delete goes on down the list.
    const int next = std::min(listed.first(), rowCount() - 1);
    if (next >= 0)
        m_parts.table->selectRow(next);
    rowsTaken();
}

void corvane::StoreWindow::Clear_All_Btn()
{
    if (rowCount() == 0) {
        Show_MessageBox(m_parts.clearAllEmptyText);
        m_parts.table->setFocus();
        return;
    }
    if (!Show_YES_NO_MessageBox(kClearAllQuestion))
        return;
    const ScopedPleaseWait wait(*this);
    QList<int> all(rowCount());
    std::iota(all.begin(), all.end(), 0);
    takeRows(all);
    // The file follows at once, as the question said.
    writeChanges();
    rowsTaken();
}

void corvane::StoreWindow::Cancel_Btn()
{
    stopLoading();
    writeChanges();
    done(0);
}

void corvane::StoreWindow::Show_Create_Modeless()
{
    plz_wait_Window->Show_Create_Modeless();
}

void corvane::StoreWindow::Hide_Destroy_Modeless()
{
    plz_wait_Window->Hide_Destroy_Modeless();
}
