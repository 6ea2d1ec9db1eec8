// SPDX-License-Identifier: GPL-3.0-or-later
// A drop-down list built late against Qt's own list treated alike: face, item painting, sizes.
#include "window/drop_down_list.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QProxyStyle>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "test_app.h"

namespace quenmor::window {
namespace {

// Gives a DropDownList and a plain QComboBox the same treatment inside one window and compares
// them, so Qt's own answers serve as the expected values. The fixture sets font, style, items and
// geometry before it asks either list for its view. The tests then differ in when the face
// changes: not again, after view() has been called, or before the first call to it. That order is
// what they check, so an earlier call to view() would change their meaning.
QFont Face(double point_size) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(point_size);
    return font;
}

const QStringList kItems{"English (GB)", "English (US)", "Russian (RU)", "Turkish (TR)"};

// The two lists side by side, each given the same face, style and items in the same order.
class DropDownListTest : public ::testing::Test {
  protected:
    DropDownListTest() {
        window_.setFont(Face(9.75));
        window_.resize(400, 300);
        ours_ = new DropDownList(&window_);
        qts_ = new QComboBox(&window_);
        for (QComboBox* list : {static_cast<QComboBox*>(ours_), qts_}) {
            list->setFont(Face(9.0));
            list->setStyle(style_.get());
            list->addItems(kItems);
            list->setGeometry(10, 10, 200, 22);
        }
    }

    // Declared before window_, so it is destroyed after the lists that draw with it; setStyle does
    // not take ownership.
    std::unique_ptr<QProxyStyle> style_ = std::make_unique<QProxyStyle>();
    QWidget window_;
    // Both lists are children of window_, which deletes them.
    DropDownList* ours_ = nullptr;
    QComboBox* qts_ = nullptr;
};

TEST_F(DropDownListTest, BuiltLateItDropsDownAsQtsListDoes) {
    EXPECT_EQ(ours_->view()->font(), qts_->view()->font());
    EXPECT_EQ(ours_->view()->window()->font(), qts_->view()->window()->font());
    // The delegates are two separate objects, so their class names are compared rather than their
    // addresses.
    EXPECT_STREQ(ours_->itemDelegate()->metaObject()->className(),
                 qts_->itemDelegate()->metaObject()->className());
    EXPECT_EQ(ours_->view()->sizeHintForRow(0), qts_->view()->sizeHintForRow(0));
    EXPECT_EQ(ours_->view()->sizeHintForColumn(0), qts_->view()->sizeHintForColumn(0));
    EXPECT_EQ(ours_->sizeHint(), qts_->sizeHint());

    window_.show();
    for (QComboBox* list : {static_cast<QComboBox*>(ours_), qts_}) {
        list->showPopup();
    }
    EXPECT_EQ(ours_->view()->window()->size(), qts_->view()->window()->size());
    for (QComboBox* list : {static_cast<QComboBox*>(ours_), qts_}) {
        list->hidePopup();
    }
}

TEST_F(DropDownListTest, OnceBuiltItFollowsAChangeOfFace) {
    for (QComboBox* list : {static_cast<QComboBox*>(ours_), qts_}) {
        // Asking for the view and the size first means that both have been worked out for 9 points
        // before the face becomes 14.
        list->view();
        list->sizeHint();
        list->setFont(Face(14.0));
    }
    EXPECT_DOUBLE_EQ(ours_->view()->font().pointSizeF(), 14.0);
    EXPECT_EQ(ours_->view()->font(), qts_->view()->font());
    EXPECT_EQ(ours_->view()->sizeHintForRow(0), qts_->view()->sizeHintForRow(0));
    EXPECT_EQ(ours_->sizeHint(), qts_->sizeHint());
}

// The constructor already gave 9 points, so a list that kept its first face would fail here with 9
// instead of 12.
TEST_F(DropDownListTest, AFaceGivenBeforeItIsBuiltReachesIt) {
    for (QComboBox* list : {static_cast<QComboBox*>(ours_), qts_}) {
        list->setFont(Face(12.0));
    }
    EXPECT_DOUBLE_EQ(ours_->view()->font().pointSizeF(), 12.0);
    EXPECT_EQ(ours_->view()->sizeHintForRow(0), qts_->view()->sizeHintForRow(0));
}

}  // namespace
}  // namespace quenmor::window
