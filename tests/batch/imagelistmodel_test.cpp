/*
 * Drives the table model over an ImageList that holds one untouched and one failed entry. The
 * model works on the caller's list, not on a copy: a box unticked through setData is seen in the
 * list itself.
 */
#include "batch/imagelistmodel.h"

#include <gtest/gtest.h>

TEST(ImageListModel, ShowsTheEntriesAndEditsTheCheckBox)
{
    ImageList list;
    list.AddImage(QStringLiteral("/p/a.jpg"));
    list.AddImage(QStringLiteral("/p/b.jpg"));
    list[1].StsImage = ImageStatus::Failed;
    list[1].ErrorMessage = QStringLiteral("Watermarking failed.");
    ImageListModel model(list);

    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    // The column's name is read under Qt::UserRole, not the display role.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::UserRole).toString(),
              QStringLiteral("ApplyWatermark"));
    EXPECT_EQ(model.data(model.index(1, ImageListModel::ImagePathColumn)).toString(),
              QStringLiteral("/p/b.jpg"));
    // StatusIconRole gives the icon's name as a string, chosen by the entry's status: "x1" for a
    // failed photo, "Orlisk16" for one not yet processed.
    EXPECT_EQ(
        model.data(model.index(1, ImageListModel::StsImageColumn), ImageListModel::StatusIconRole)
            .toString(),
        QStringLiteral("x1"));
    EXPECT_EQ(
        model.data(model.index(0, ImageListModel::StsImageColumn), ImageListModel::StatusIconRole)
            .toString(),
        QStringLiteral("Orlisk16"));

    const QModelIndex check = model.index(0, ImageListModel::ApplyWatermarkColumn);
    EXPECT_TRUE(model.flags(check) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, ImageListModel::ImagePathColumn)) &
                 Qt::ItemIsUserCheckable);
    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&changed] { ++changed; });
    EXPECT_TRUE(model.setData(check, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(list.at(0).ApplyWatermark);
    EXPECT_EQ(model.data(check, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(model.setData(model.index(0, ImageListModel::ImagePathColumn),
                               QStringLiteral("/elsewhere.jpg")));
    // Two edits were tried but only the accepted one may emit dataChanged; the refused path edit
    // stays silent.
    EXPECT_EQ(changed, 1);
}
