/*
 * Checks the table model that stands between an image list and its view: what each column gives
 * for each role, and which edits reach the list. The fixture changes the list directly and then
 * tells the model through reload() or rowChanged(); edits go the other way, through setData(), and
 * are read back from the list.
 */
#include "imagetablemodel.h"

#include <QIcon>
#include <gtest/gtest.h>

namespace {

struct ImageTableModelFixture : ::testing::Test {
    ImageList list;
    // The model works on the list above it and not on a copy, so the list is declared first and
    // outlives it.
    ImageTableModel model{list};

    void SetUp() override
    {
        list.AddImage(QStringLiteral("/p/a.jpg"));
        list.AddImage(QStringLiteral("/p/b.jpg"));
        // The photos were added behind the model's back, so it has to be told before its rows are
        // asked for.
        model.reload();
    }
    QVariant cell(int row, int column, int role) const
    {
        return model.data(model.index(row, column), role);
    }
};

} // namespace

TEST_F(ImageTableModelFixture, ColumnsAreIdentifiedByTheEntryFieldTheyShow)
{
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    // The identifiers stand in column order and are read from the header's user role, apart from
    // the text a user sees.
    const QString identifiers[] = {QStringLiteral("ApplyWatermark"), QStringLiteral("StsImage"),
                                   QStringLiteral("ImagePath")};
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::UserRole).toString(),
                  identifiers[column]);
    EXPECT_EQ(cell(1, ImageTableModel::PathColumn, Qt::DisplayRole).toString(),
              QStringLiteral("b.jpg"));
    EXPECT_EQ(cell(1, ImageTableModel::PathColumn, Qt::ToolTipRole).toString(),
              QStringLiteral("/p/b.jpg"));
}

TEST_F(ImageTableModelFixture, StatusIsAnIconWithWordsForTooltipsAndScreenReaders)
{
    // Pairs a status and its error with the words for it. Written and Skipped both read "Done"; a
    // failure puts its own message after "Failed: ".
    struct Case {
        ImageStatus status;
        QString error;
        QString words;
    };
    const Case cases[] = {
        {ImageStatus::NotProcessed, QString(), QStringLiteral("Not watermarked yet")},
        {ImageStatus::Written, QString(), QStringLiteral("Done")},
        {ImageStatus::Skipped, QString(), QStringLiteral("Done")},
        {ImageStatus::Failed, QStringLiteral("Watermarking failed."),
         QStringLiteral("Failed: Watermarking failed.")},
    };
    for (const Case &c : cases) {
        list[0].StsImage = c.status;
        list[0].ErrorMessage = c.error;
        // The status was set directly in the list, so the model has to be told that row 0 changed.
        model.rowChanged(0);
        EXPECT_FALSE(
            cell(0, ImageTableModel::StatusColumn, Qt::DecorationRole).value<QIcon>().isNull());
        // The icon says nothing to a screen reader, so tooltip and accessible text must carry the
        // same words.
        EXPECT_EQ(cell(0, ImageTableModel::StatusColumn, Qt::ToolTipRole).toString(), c.words);
        EXPECT_EQ(cell(0, ImageTableModel::StatusColumn, Qt::AccessibleTextRole).toString(),
                  c.words);
    }
}

TEST_F(ImageTableModelFixture, OnlyTheCheckBoxEditsAndNotWhileLocked)
{
    const QModelIndex check = model.index(0, ImageTableModel::CheckColumn);
    EXPECT_TRUE(model.flags(check) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, ImageTableModel::PathColumn)) &
                 Qt::ItemIsUserCheckable);
    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&changed] { ++changed; });
    EXPECT_TRUE(model.setData(check, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(list.at(0).ApplyWatermark);
    EXPECT_EQ(model.data(check, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The path is for display only: the edit is refused and the list keeps its entry.
    EXPECT_FALSE(model.setData(model.index(0, ImageTableModel::PathColumn),
                               QStringLiteral("/elsewhere.jpg"), Qt::EditRole));
    EXPECT_EQ(list.at(0).ImagePath, QStringLiteral("/p/a.jpg"));

    // A run reads the list: the check box neither offers nor takes a change.
    model.setEditable(false);
    EXPECT_FALSE(model.flags(check) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.setData(check, Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(list.at(0).ApplyWatermark);
    // One signal in all, from the accepted uncheck. The refused path edit, the lock itself and the
    // refused check send none.
    EXPECT_EQ(changed, 1);
}
