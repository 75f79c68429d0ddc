#pragma once
// The main window and its controller. One instance exists; it owns the
// recipient list, the exclusion numbers in force and the modem command object
// for the life of the application. The controller is split by concern into
// several source files (see the groups below).

#include "gsm/NationalLanguage.h"
#include "gsm/PartCount.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QVariant>

#include <memory>

class MFCSMS;
class QAbstractItemView;
class QAction;
class PleaseWait_Modeless;
class Help_Support;
class Connection_Info;
class Fill_Msg_In_List;
class Update_Num_SMS;
class Open_Export_Log;
class Exclusion_Wizard;

namespace Ui {
class CorvaneAppDelegate;
}

namespace corvane {
class RecipientTableModel;
class RecipientList;
class ExclusionTableModel;
class MainWindowSend;
class Worker;
}

class CorvaneAppDelegate : public QMainWindow
{
    Q_OBJECT

public:
    // resourcePath is the application's resource folder; the data folder is made inside it.
    explicit CorvaneAppDelegate(const QString &resourcePath, QWidget *parent = nullptr);
    ~CorvaneAppDelegate() override;

    // Main_App_wnd: null until start-up has finished.
    static CorvaneAppDelegate *defaultInstance();

    // False when the resource folder could not be reached: the user has been
    // told and the application is to end.
    bool startedUp() const { return m_startedUp; }
    // Asks whether to bring back the list of this window's last send when it
    // was interrupted, and does so on Yes; called once the window shows.
    void offerToRestoreInterruptedJob();

    // --- start-up, about, help, exit (CorvaneAppDelegate.cpp) ---
    void applicationDidFinishLaunching();
    // Demo mode: the title says that the virtual phone sends nothing.
    void setDemoMode(bool demo);
    void Exit_App();
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();

    corvane::RecipientTableModel *nsListDataObject() const { return m_recipients; }
    corvane::ExclusionTableModel *nsExclusionListDataObject() const { return m_exclusions; }
    QAbstractItemView *idTableView() const;
    QAbstractItemView *idExclusionTableView() const;
    QString prev_composer_msg() const { return m_prevComposerMsg; }
    void setPrev_composer_msg(const QString &text) { m_prevComposerMsg = text; }
    MFCSMS *mfc_sms_obj() const { return m_modem.get(); }

    // --- recipient list (CorvaneAppDelegate_Recipients.cpp) ---
    void Create_Num_Msg_List(const QString &number, const QString &message_val);
    void Update_List_Count();
    // The table data source: rows of the recipient or the exclusion table, 0 for any other.
    int numberOfRowsInTableView(const QAbstractItemView *table) const;
    // A cell of either table by its column key ("Number", "Message"); no value out of range.
    QVariant objectValueForTableColumn(const QAbstractItemView *table, const QString &column, int row) const;

    // --- composer (CorvaneAppDelegate_Composer.cpp) ---
    // The length label for a message (counted up to the 1600 cap); shows the
    // long-message notice when open_dlg is set and the previous label did not
    // yet say "SMS".
    QString Long_SMS_Calculation(const QString &message, const QString &msg_char_value, bool open_dlg);
    QString composerText() const;
    // How messages are counted into SMS: the Unicode option and the route.
    corvane::gsm::PartRules partRules() const;

    // --- loading numbers (CorvaneAppDelegate_Load.cpp) ---
    bool loadRunning() const;

    // --- sending (CorvaneAppDelegate_Send.cpp) ---
    corvane::MainWindowSend *sendControls() const { return m_send; }

    // --- exclusion lists (CorvaneAppDelegate_Exclusion.cpp) ---
    // With the option on, rebuilds the numbers in force from the applied lists.
    void Fill_Exclusion_Num_List();
    void Create_Exclusion_List(const QString &number);
    // True when the number (in the recipient list's form) is in force. Does
    // not look at the option: callers test it first (exclusionOptionOn).
    bool Check_Exclusion_Number(const QString &number) const;
    bool exclusionOptionOn() const;
    Exclusion_Wizard *exclusionWizard() const { return m_exclusionWizard; }

signals:
    // On the interface thread, after a number-file load has ended.
    void loadFinished();

public slots:
    // --- start-up, about, help, exit ---
    void Exit_Btn();
    void Abt_Btn();
    void Help_Btn();

    // --- recipient list ---
    void Add_Number();
    void Clear_Sel_Btn();
    void Clear_All_Btn();
    void Reset_Btn();
    void controlTextDidChange(QObject *control);
    // The home region chosen in the window: numbers are read again in it.
    void homeRegionChosen(int index);

    // --- composer ---
    void textDidChange();
    void Unicode_Chk();

    // --- loading numbers ---
    void Load_Number();

    // --- sending ---
    void Send_SMS_Btn();
    // The send job over the selected rows only, in list order.
    void Send_Selected_Btn();
    // Select the rows whose last outcome was Not sent or Not attempted, or Not confirmed.
    void Select_Not_Sent_Btn();
    void Select_Not_Delivered_Btn();
    void Select_Not_Confirmed_Btn();
    void Select_Partly_Sent_Btn();
    void Delayed_Delivery_Chk();

    // --- fill and edit dialogs (CorvaneAppDelegate_Edit.cpp) ---
    void Fill_Msg_Btn();
    void doubleClickInTable();
    void OnGetSelected();
    void Update_Sel_Msgs_Btn();

    // --- export (CorvaneAppDelegate_Export.cpp) ---
    void Export_Btn();

    // --- sent items and templates (CorvaneAppDelegate_Stores.cpp) ---
    void Sent_Item_Btn();
    void View_Templates_Btn();

    // --- exclusion lists ---
    void View_ExclusionWizrd_Btn();
    void Exclusion_Chk();

    // --- device ---
    // Runs the connection information and the device wizard, then shows the
    // selected device (or none) in the device label.
    void Search_All_Modem(QObject *sender);
    void No_Device_Ticker_Click(QObject *sender);

protected:
    void closeEvent(QCloseEvent *event) override;
    // The recipient table's row keys (CorvaneAppDelegate_Keyboard.cpp).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void init();
    void awakeFromNib();
    void connectRecipientControls();
    void fillHomeRegions();
    // Rows were just added: the composer text becomes the one last applied
    // to the list unless one is recorded already.
    void notePreviousComposerMessage();
    void connectComposerControls();
    void showCharacterChanges(const QString &text);
    // The "Language tables" choice, and what follows its change.
    corvane::gsm::NationalLanguage languageTables() const;
    void languageTablesChanged();
    void deliveryReportsChanged();
    // Wires the search button and the no-device link to the device wizard.
    void connectDeviceControls();
    // Makes the progress window and the fill question and wires Send and the
    // delayed-delivery option.
    void connectSendControls();
    // Makes the fill, edit and open-after-export dialogs and wires their buttons.
    void connectEditControls();

    // Makes the sent items and templates windows and wires their buttons.
    void connectStoreControls();
    void fillDelayedDeliveryLists();
    // Makes the exclusion wizard and wires its button and the option.
    void connectExclusionControls();
    // The menu bar (CorvaneAppDelegate_Menu.cpp), with Ctrl+Return (Send),
    // F1 (Help) and Ctrl+Q (Exit); Return and F2 edit the selected row; the
    // recipient table's context menu.
    void connectKeyboard();
    void connectMenuBar();
    QList<int> selectedRecipientRows() const;
    void selectRecipientRows(const QList<int> &rows);
    void styleNoDeviceTicker();

    // Worker side of a load.
    void Load_NUM_Thread(const QString &path);
    void Load_Num_Func(const QString &path);
    // False when there was no row to add.
    bool appendLoadedNumbers(const corvane::RecipientList &whole);
    void waitForLoad();

    Ui::CorvaneAppDelegate *m_ui;
    QString m_resourcePath;
    bool m_startedUp = false;
    bool m_restoreOffered = false;
    bool m_exitConfirmed = false; // the user said Yes to leaving

    corvane::RecipientTableModel *m_recipients = nullptr;
    corvane::ExclusionTableModel *m_exclusions = nullptr;
    std::unique_ptr<MFCSMS> m_modem;
    PleaseWait_Modeless *plz_wait_Window = nullptr;
    Help_Support *HelpWindow = nullptr;
    Connection_Info *m_connectionInfo = nullptr;
    Fill_Msg_In_List *Fill_Msg_Window = nullptr;
    Update_Num_SMS *Update_Num_Msg_Window = nullptr;
    Open_Export_Log *Open_Export_Files = nullptr;

    QString m_prevComposerMsg;
    int prev_list_item = 0;
    bool m_loadReplaces = false; // the running load replaces the rows once it has some
    corvane::Worker *m_loadWorker = nullptr; // a child of this window
    corvane::MainWindowSend *m_send = nullptr; // a child of this window
    Exclusion_Wizard *m_exclusionWizard = nullptr;
    QList<QAction *> m_rowActions; // the Send menu's selections, also in the table's context menu
};

// The main window once start-up has finished; every other window reaches the
// main window's state through it.
extern CorvaneAppDelegate *Main_App_wnd;
