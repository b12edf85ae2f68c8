#include "RoomList.h"

#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "engine/Node.h"
#include "engine/Path.h"
#include "engine/Room.h"
#include "units/ui/WindowGeometry.h"

TRoomListForm::TRoomListForm(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("RoomListForm");
    setWindowTitle(tr("Network Tree View"));
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tree_);
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { itemSelected(current); });
    resize(260, 420);
    TrackPlacement(*this);
}

void TRoomListForm::BuildNetworkTree(const TRoom &room)
{
    const QIcon nodeIcon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    const QIcon pathIcon = style()->standardIcon(QStyle::SP_ArrowRight);
    const QSignalBlocker block(tree_);
    tree_->clear();
    pathNames_.clear();
    for (int i = 0; i < room.PathCount(); ++i)
        pathNames_ << QString::fromStdString(room.Path(i)->Name);
    for (int i = 0; i < room.NodeCount(); ++i) {
        const TNode *node = room.Node(i);
        auto *top = new QTreeWidgetItem(tree_, QStringList(QString::fromStdString(node->Name)));
        top->setIcon(0, nodeIcon);
        for (int p = 0; p < room.PathCount(); ++p) {
            const TPath *path = room.Path(p);
            if (path->ANode() == node || path->BNode() == node) {
                auto *child = new QTreeWidgetItem(top, QStringList(QString::fromStdString(path->Name)));
                child->setIcon(0, pathIcon);
            }
        }
    }
    tree_->expandAll();
}

void TRoomListForm::itemSelected(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString text = item->text(0);
    if (pathNames_.contains(text))
        emit pathSelected(text);
    else
        emit nodeSelected(text);
}
