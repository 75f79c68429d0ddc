// What the exclusion wizard's buttons decide without a window: which rows may
// be acted on, which names are applied or dropped, and when the number list
// holds changes that leaving would lose.

#include "stores/ExclusionListChoice.h"
#include "stores/ExclusionListModel.h"
#include "stores/ExclusionNumberDraft.h"
#include "stores/ExclusionTexts.h"
#include "support/FileContent.h"

#include <QTemporaryDir>
#include <QtTest>

using corvane::ExclusionListModel;
using corvane::ExclusionNumberDraft;
using corvane::RowChoice;

class ExclusionChoiceTest : public QObject
{
    Q_OBJECT

private slots:
    void rowChoice_data();
    void rowChoice();
    void appliedNames();
    void draftChanges_data();
    void draftChanges();
};

void ExclusionChoiceTest::rowChoice_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("oneRowOnly");
    QTest::addColumn<RowChoice>("expected");
    const QStringList ab{"A", "B"};
    QTest::newRow("empty list, rows asked for") << QStringList() << QList<int>{0} << true << RowChoice::ListEmpty;
    QTest::newRow("nothing chosen") << ab << QList<int>() << false << RowChoice::NothingChosen;
    QTest::newRow("first chosen row beyond the list") << ab << QList<int>{5, 0} << false << RowChoice::NothingChosen;
    QTest::newRow("two where one is wanted") << ab << QList<int>{0, 1} << true << RowChoice::SeveralChosen;
    QTest::newRow("two where several may be") << ab << QList<int>{0, 1} << false << RowChoice::Usable;
    QTest::newRow("one") << ab << QList<int>{1} << true << RowChoice::Usable;
}

void ExclusionChoiceTest::rowChoice()
{
    QFETCH(QStringList, names);
    QFETCH(QList<int>, rows);
    QFETCH(bool, oneRowOnly);
    QFETCH(RowChoice, expected);
    ExclusionListModel list(QStringLiteral("Avail_List"));
    list.setItems(names);
    QCOMPARE(corvane::checkRowChoice(list, rows, oneRowOnly), expected);
}

void ExclusionChoiceTest::appliedNames()
{
    ExclusionListModel applied(QStringLiteral("Exclude_List"));
    applied.setItems({"B"});
    // Each name once, in the order given; what is applied already stays out.
    QCOMPARE(corvane::namesNotApplied({"A", "B", "A", "C"}, applied), (QStringList{"A", "C"}));
    QCOMPARE(corvane::namesNotApplied({"B"}, applied), QStringList());
    // Deleting takes the last entry of each name, compared trimmed, and only that one.
    QCOMPARE(corvane::appliedWithout({"A", "B", "A", " C "}, {"A", "C", "D"}), (QStringList{"A", "B"}));
}

void ExclusionChoiceTest::draftChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("typed") << "type 5551234" << true << QStringList{"111", "222", "5551234"};
    QTest::newRow("typed, refused") << "type 12a" << false << QStringList{"111", "222"};
    QTest::newRow("typed, listed in another form") << "type 1-11" << false << QStringList{"111", "222"};
    QTest::newRow("file adding one") << "load 333" << true << QStringList{"111", "222", "333"};
    QTest::newRow("file adding nothing new") << "load 111" << false << QStringList{"111", "222"};
    QTest::newRow("edited") << "edit 444" << true << QStringList{"444", "222"};
    QTest::newRow("edited, OK unchanged") << "edit 111" << true << QStringList{"111", "222"};
    QTest::newRow("removed") << "remove" << true << QStringList{"222"};
}

void ExclusionChoiceTest::draftChanges()
{
    QFETCH(QString, change);
    QFETCH(bool, unsaved);
    QFETCH(QStringList, numbers);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ExclusionNumberDraft draft;
    draft.start({"111", "222"});
    QVERIFY(!draft.hasChanges());
    const QString value = change.section(' ', 1);
    if (change.startsWith("type")) {
        QCOMPARE(draft.addTyped(value).isEmpty(), unsaved);
    } else if (change.startsWith("load")) {
        writeFile(dir.filePath("numbers.txt"), value.toUtf8() + "\n");
        QVERIFY(draft.addFromFile(dir.filePath("numbers.txt")).error.isEmpty());
    } else if (change.startsWith("edit")) {
        draft.setEdited(0, value);
    } else {
        draft.remove({0});
    }
    QCOMPARE(draft.hasChanges(), unsaved);
    QCOMPARE(draft.numbers().items(), numbers);
    QCOMPARE(draft.countText(), QStringLiteral("Total Numbers : %1").arg(numbers.size()));
    // Numbers read afresh, or saved, hold nothing to lose.
    draft.start({"999"});
    QVERIFY(!draft.hasChanges());
}

QTEST_GUILESS_MAIN(ExclusionChoiceTest)
#include "tst_exclusion_choice.moc"
