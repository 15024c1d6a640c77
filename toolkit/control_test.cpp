// Controls: geometry, alignment as the tree changes, and the state their
// views show.

#include "toolkit/control.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QWidget>

#include <limits>
#include <vector>

namespace toolkit {

void PrintTo(const TRectF &r, std::ostream *os)
{
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

// A 200 x 100 container with one child of each kind the tests need.
struct Container {
    TControl root;
    TControl *add(TAlignLayout align, float w = 40, float h = 20)
    {
        auto *child = new TControl(&root);
        child->SetBounds(0, 0, w, h);
        child->SetParent(&root);
        child->SetAlign(align);
        return child;
    }
    Container() { root.SetBounds(0, 0, 200, 100); }
};

TEST(ControlGeometry, PositionSizeAndTheRectangles)
{
    TControl parent;
    parent.SetBounds(10, 20, 300, 200);
    auto *child = new TControl(&parent);
    child->SetParent(&parent);
    child->Position()->SetX(5);
    child->Position()->SetY(7);
    child->Size()->SetWidth(30);
    child->SetHeight(40);
    EXPECT_EQ(child->BoundsRect(), TRectF(5, 7, 35, 47));
    EXPECT_EQ(child->LocalRect(), TRectF(0, 0, 30, 40));
    EXPECT_EQ(child->AbsoluteRect(), TRectF(15, 27, 45, 67));
    EXPECT_EQ(child->LocalToAbsolute({1, 1}), TPointF(16, 28));
    EXPECT_EQ(child->AbsoluteToLocal({16, 28}), TPointF(1, 1));
    child->SetBoundsRect({1, 2, 11, 22});
    EXPECT_EQ(child->Width(), 10);
    EXPECT_EQ(child->Height(), 20);
    child->SetWidth(-5);
    EXPECT_EQ(child->Width(), 0);
}

TEST(ControlGeometry, OnResizeOnlyWhenTheSizeChanges)
{
    TControl control;
    int resizes = 0;
    control.OnResize = TNotifyEvent([&](QObject *) { ++resizes; });
    control.Position()->SetX(10);
    EXPECT_EQ(resizes, 0);
    control.SetWidth(70);
    control.SetWidth(70);
    EXPECT_EQ(resizes, 1);
}

TEST(ControlAlign, RealignsWhenTheTreeChanges)
{
    Container c;
    TControl *top = c.add(TAlignLayout::Top);
    TControl *client = c.add(TAlignLayout::Client);
    EXPECT_EQ(top->BoundsRect(), TRectF(0, 0, 200, 20));
    EXPECT_EQ(client->BoundsRect(), TRectF(0, 20, 200, 100));

    c.root.SetWidth(300); // the container's size
    EXPECT_EQ(client->BoundsRect(), TRectF(0, 20, 300, 100));
    c.root.Padding()->SetLeft(10); // its padding
    EXPECT_EQ(top->BoundsRect(), TRectF(10, 0, 300, 20));
    top->SetHeight(30); // an aligned child's own size
    EXPECT_EQ(client->BoundsRect(), TRectF(10, 30, 300, 100));
    top->Margins()->SetBottom(5); // its margins
    EXPECT_EQ(client->BoundsRect(), TRectF(10, 35, 300, 100));
    top->SetVisible(false); // its visibility
    EXPECT_EQ(client->BoundsRect(), TRectF(10, 0, 300, 100));
    top->SetVisible(true);
    top->SetAlign(TAlignLayout::Bottom); // its Align
    EXPECT_EQ(client->BoundsRect(), TRectF(10, 0, 300, 65));
    delete top; // the child list
    EXPECT_EQ(client->BoundsRect(), TRectF(10, 0, 300, 100));
    // A client child cannot be moved away.
    client->Position()->SetY(50);
    EXPECT_EQ(client->Position()->Y(), 0);
}

TEST(ControlAlign, NestedContainersAndOnResizeAfterTheAlignment)
{
    Container c;
    TControl *panel = c.add(TAlignLayout::Client);
    auto *inner = new TControl(panel);
    inner->SetParent(panel);
    inner->SetAlign(TAlignLayout::Right);
    EXPECT_EQ(inner->BoundsRect(), TRectF(150, 0, 200, 100));

    // A handler that frees a control the alignment still works on.
    int laterResizes = 0;
    TControl *victim = c.add(TAlignLayout::Top);
    QPointer<TControl> watch(victim);
    panel->OnResize = TNotifyEvent([&](QObject *) { delete watch.data(); });
    c.root.SetHeight(150);
    EXPECT_TRUE(watch.isNull());
    // The alignment after the free told the panel later, from the event loop.
    panel->OnResize = TNotifyEvent([&](QObject *) { ++laterResizes; });
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(laterResizes, 1);
    EXPECT_EQ(panel->BoundsRect(), TRectF(0, 0, 200, 150));
    EXPECT_EQ(inner->BoundsRect(), TRectF(150, 0, 200, 150));
}

TEST(ControlAlign, BeginUpdateDefersTheAlignment)
{
    Container c;
    c.root.BeginUpdate();
    TControl *top = c.add(TAlignLayout::Top);
    EXPECT_EQ(top->BoundsRect(), TRectF(0, 0, 40, 20));
    c.root.EndUpdate();
    EXPECT_EQ(top->BoundsRect(), TRectF(0, 0, 200, 20));
}

// Children added one after another are aligned together: once control is
// back in the event loop, before anything is painted, or as soon as an
// aligned child's place is read, never once per child (which made a long
// list of them take minutes).
TEST(ControlAlign, ChildrenAddedInARowAreAlignedOnce)
{
    struct CountingContainer : TControl {
        mutable int passes = 0;
        QSizeF alignSize() const override
        {
            ++passes;
            return TControl::alignSize();
        }
    };
    CountingContainer root;
    root.SetBounds(0, 0, 200, 10000);
    root.passes = 0;
    std::vector<TControl *> children;
    for (int i = 0; i < 500; ++i) {
        auto *child = new TControl(&root);
        child->SetBounds(0, 0, 40, 10);
        child->SetParent(&root);
        child->SetAlign(TAlignLayout::Top);
        children.push_back(child);
    }
    EXPECT_EQ(root.passes, 0);
    // Reading a place settles every child's.
    EXPECT_EQ(children[3]->BoundsRect(), TRectF(0, 30, 200, 40));
    EXPECT_EQ(children[499]->Position()->Y(), 4990);
    EXPECT_EQ(root.passes, 1);

    // Without a read, the event loop does it.
    auto *last = new TControl(&root);
    last->SetBounds(0, 0, 40, 10);
    last->SetParent(&root);
    last->SetAlign(TAlignLayout::Bottom);
    EXPECT_EQ(root.passes, 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(root.passes, 2);
    EXPECT_EQ(last->BoundsRect(), TRectF(0, 9990, 200, 10000));
    EXPECT_EQ(root.passes, 2);
    // A container that changes size aligns its children at once.
    root.SetWidth(300);
    EXPECT_EQ(root.passes, 3);
    EXPECT_EQ(last->BoundsRect(), TRectF(0, 9990, 300, 10000));
}

TEST(ControlView, ViewsFollowTheTreeAndTheState)
{
    TControl root;
    root.SetBounds(0, 0, 200, 100);
    QWidget *rootView = root.view();
    auto *child = new TControl(&root);
    child->SetBounds(10.4f, 20.6f, 30.2f, 40);
    EXPECT_EQ(child->existingView(), nullptr); // no parent with a view yet
    child->SetParent(&root);
    QWidget *childView = child->existingView();
    ASSERT_NE(childView, nullptr);
    EXPECT_EQ(childView->parentWidget(), rootView);
    EXPECT_EQ(childView->geometry(), QRect(10, 21, 31, 40));

    child->SetVisible(false);
    EXPECT_TRUE(childView->isHidden());
    child->SetEnabled(false);
    EXPECT_FALSE(childView->isEnabled());
    child->SetHint(QStringLiteral("tip"));
    EXPECT_EQ(childView->toolTip(), QString()); // ShowHint is off
    child->SetShowHint(true);
    EXPECT_EQ(childView->toolTip(), QStringLiteral("tip"));
    child->SetCursor(crHandPoint);
    EXPECT_EQ(childView->cursor().shape(), Qt::PointingHandCursor);
    child->SetCanFocus(true);
    EXPECT_EQ(childView->focusPolicy(), Qt::StrongFocus);

    // A grandchild made before its parent had a view gets one with it.
    TControl other;
    auto *grand = new TControl(&other);
    grand->SetParent(&other);
    EXPECT_EQ(grand->existingView(), nullptr);
    other.SetParent(&root);
    ASSERT_NE(grand->existingView(), nullptr);
    EXPECT_EQ(grand->existingView()->parentWidget(), other.existingView());
    other.SetParent(nullptr);
}

// A control that goes takes its view along: alone at once, with its parent
// in the parent's view (also while the event loop has not yet polished the
// views), and from the event loop when it goes inside an event's handler.
TEST(ControlView, ViewsGoWithTheirControls)
{
    for (const bool inHandler : {false, true}) {
        SCOPED_TRACE(inHandler);
        auto root = std::make_unique<TControl>();
        root->SetBounds(0, 0, 200, 100);
        QPointer<QWidget> rootView = root->view();
        std::vector<QPointer<QWidget>> views;
        TControl *first = nullptr;
        for (int i = 0; i < 100; ++i) {
            auto *child = new TControl(root.get());
            child->SetParent(root.get());
            auto *grand = new TControl(child);
            grand->SetParent(child);
            views.emplace_back(child->existingView());
            views.emplace_back(grand->existingView());
            if (!first)
                first = child;
        }
        ASSERT_TRUE(views.front() && views.back());
        QPointer<QWidget> alone = first->existingView();
        delete first;
        EXPECT_TRUE(alone.isNull());
        if (inHandler)
            DispatchGuarded([&] { root.reset(); });
        else
            root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(rootView.isNull());
        for (const QPointer<QWidget> &view : views)
            EXPECT_TRUE(view.isNull());
    }
}

// Geometry a script writes through the properties, however far out, is held
// within what a view can take: the view of a control far to the left and far
// too wide is placed without any sum overflowing, and a value that is no
// number counts as 0.
TEST(ControlView, GeometryBeyondWhatAViewHoldsIsHeldAtItsLimit)
{
    TControl root;
    root.SetBounds(0, 0, 200, 100);
    (void)root.view();
    auto *child = new TControl(&root);
    child->SetParent(&root);
    struct Write {
        QObject *object;
        const char *property;
        double value;
    };
    for (const Write &w : {Write{child->Position(), "X", -2000000000.0}, Write{child, "Width", 4000000000.0},
                           Write{child->Position(), "Y", std::numeric_limits<double>::quiet_NaN()},
                           Write{child->Size(), "Height", 1e30}, Write{child->Margins(), "Left", -1e30}})
        ASSERT_TRUE(w.object->setProperty(w.property, w.value)) << w.property;
    EXPECT_EQ(child->Position()->X(), -kMaxGeometry);
    EXPECT_EQ(child->Position()->Y(), 0);
    EXPECT_EQ(child->Width(), kMaxGeometry);
    EXPECT_EQ(child->Height(), kMaxGeometry);
    EXPECT_EQ(child->Margins()->Left(), -kMaxGeometry);
    const QRect placed = child->existingView()->geometry();
    EXPECT_EQ(placed.left(), -int(kMaxGeometry));
    EXPECT_GT(placed.width(), 0);
    child->SetBounds(-3e9f, 3e9f, -1, 5e9f);
    EXPECT_EQ(child->BoundsRect(), TRectF(-kMaxGeometry, kMaxGeometry, -kMaxGeometry, 2 * kMaxGeometry));
}

TEST(ControlView, OpacityMultipliesDownTheTree)
{
    TControl root;
    root.view();
    auto *mid = new TControl(&root);
    mid->SetParent(&root);
    auto *leaf = new TControl(mid);
    leaf->SetParent(mid);
    mid->SetOpacity(0.5f);
    leaf->SetOpacity(0.5f);
    EXPECT_FLOAT_EQ(leaf->AbsoluteOpacity(), 0.25f);
    // Each view carries its own factor; the effects nest.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(leaf->existingView()->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.5);
    leaf->SetOpacity(1);
    EXPECT_EQ(leaf->existingView()->graphicsEffect(), nullptr);
    mid->SetOpacity(7);
    EXPECT_EQ(mid->Opacity(), 1);
}

TEST(ControlView, TabOrderReordersTheSiblings)
{
    TControl root;
    std::vector<TControl *> kids;
    for (int i = 0; i < 3; ++i) {
        kids.push_back(new TControl(&root));
        kids.back()->SetParent(&root);
    }
    EXPECT_EQ(kids[2]->TabOrder(), 2);
    kids[2]->SetTabOrder(0);
    EXPECT_EQ(kids[2]->TabOrder(), 0);
    EXPECT_EQ(kids[0]->TabOrder(), 1);
    EXPECT_EQ(kids[1]->TabOrder(), 2);
}

} // namespace
} // namespace toolkit
