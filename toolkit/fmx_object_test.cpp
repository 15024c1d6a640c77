// The visual tree and its lifetime: owner and parent are separate, either
// may go first, and nothing is freed twice (the sanitizers watch).

#include "toolkit/control.h"
#include "toolkit/errors.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace toolkit {
namespace {

// An owner O, a parent P (owned by O) and a child C owned by O with parent P,
// plus a grandchild G owned by C with parent C.
struct Tree {
    // Each object is held by a QPointer, so it reads null once freed by any path. The fields are
    // made in declaration order, so the owner exists before the three objects it owns.
    QPointer<TControl> owner = new TControl();
    QPointer<TControl> parent = new TControl(owner);
    QPointer<TControl> child = new TControl(owner);
    QPointer<TControl> grandchild = new TControl(child);
    Tree()
    {
        // Parents are set only after all four objects exist, giving the tree O > P > C > G.
        child->SetParent(parent);
        grandchild->SetParent(child);
    }
    ~Tree()
    {
        // Whatever the case left alive is deleted from the bottom up; objects already gone give a
        // null data(), and deleting null does nothing, so nothing is freed twice.
        for (QPointer<TControl> *p : {&grandchild, &child, &parent, &owner})
            delete p->data();
    }
};

// One table row: a name printed on failure, an action on a fresh tree, and which of the four
// objects must still exist afterwards.
struct LifetimeCase {
    const char *name;
    std::function<void(Tree &)> act;
    bool ownerAlive, parentAlive, childAlive, grandchildAlive;
};

class Lifetime : public ::testing::TestWithParam<LifetimeCase> {};

TEST_P(Lifetime, FreesEachObjectOnce)
{
    const LifetimeCase &c = GetParam();
    Tree tree;
    c.act(tree);
    EXPECT_EQ(!tree.owner.isNull(), c.ownerAlive) << c.name;
    EXPECT_EQ(!tree.parent.isNull(), c.parentAlive) << c.name;
    EXPECT_EQ(!tree.child.isNull(), c.childAlive) << c.name;
    EXPECT_EQ(!tree.grandchild.isNull(), c.grandchildAlive) << c.name;
    // Whoever is left has let go of whoever is gone.
    if (tree.owner) {
        // Checks only that the owner's component list holds no null entries after the action.
        for (int i = 0; i < tree.owner->ComponentCount(); ++i)
            EXPECT_NE(tree.owner->Components(i), nullptr);
    }
    if (tree.parent) {
        // The parent must list exactly one child while the child lives, and none once it is gone.
        EXPECT_EQ(tree.parent->ChildrenCount(), tree.child ? 1 : 0) << c.name;
    }
}

const LifetimeCase lifetimeCases[] = {
    {"owner first frees everything", [](Tree &t) { delete t.owner.data(); }, false, false, false, false},
    {"parent first frees its child (owned elsewhere) and the grandchild",
     [](Tree &t) {
         // The parent frees its child though the owner owns it, and the child frees the
         // grandchild; the owner then owns nothing, because P and C were its only components.
         delete t.parent.data();
         EXPECT_EQ(t.owner->ComponentCount(), 0);
     },
     true, false, false, false},
    {"child first leaves owner and parent",
     [](Tree &t) {
         delete t.child.data();
         // Freeing C frees G, its child, which it also owns, and leaves O owning only P.
         EXPECT_EQ(t.owner->ComponentCount(), 1);
     },
     true, true, false, false},
    {"grandchild first leaves its owner and parent",
     [](Tree &t) {
         delete t.grandchild.data();
         EXPECT_EQ(t.child->ComponentCount(), 0);
         EXPECT_EQ(t.child->ChildrenCount(), 0);
     },
     true, true, true, false},
    {"reparented child goes with its new parent, not the old",
     [](Tree &t) {
         // The owner is also a TControl, so it can take the child; freeing the old parent then
         // leaves C and G alone.
         t.child->SetParent(t.owner);
         delete t.parent.data();
         EXPECT_EQ(t.owner->ChildrenCount(), 1);
     },
     true, false, true, true},
    {"a child without a parent goes with its owner",
     [](Tree &t) {
         t.child->SetParent(nullptr);
         delete t.parent.data();
         ASSERT_TRUE(t.child);
         delete t.owner.data();
     },
     false, false, false, false},
    {"Free from a script is the same as delete",
     [](Tree &t) { t.parent->Free(); }, true, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Table, Lifetime, ::testing::ValuesIn(lifetimeCases));

TEST(FmxObject, ChildrenInOrderAndTheirOrderChanges)
{
    TControl parent;
    std::vector<TControl *> kids;
    for (int i = 0; i < 3; ++i) {
        kids.push_back(new TControl(&parent));
        parent.AddObject(kids.back());
    }
    ASSERT_EQ(parent.ChildrenCount(), 3);
    EXPECT_EQ(parent.Children(1), kids[1]);
    // Index 3 is one past the end of a three-child list.
    EXPECT_THROW(parent.Children(3), EListError);

    // Trace: [k0,k1,k2] becomes [k1,k2,k0] at the front, back to [k0,k1,k2], and InsertObject(0,
    // k2) moves k2 from its old place, giving [k2,k0,k1].
    kids[0]->BringToFront();
    EXPECT_EQ(parent.Children(2), kids[0]);
    kids[0]->SendToBack();
    EXPECT_EQ(parent.Children(0), kids[0]);
    parent.InsertObject(0, kids[2]);
    EXPECT_EQ(parent.Children(0), kids[2]);
    EXPECT_EQ(kids[2]->Index(), 0);

    // Removing clears the parent link but not ownership, so the parent frees k1 as its owner when
    // it goes out of scope.
    parent.RemoveObject(kids[1]);
    EXPECT_EQ(kids[1]->Parent(), nullptr);
    EXPECT_EQ(parent.ChildrenCount(), 2);
    // Still owned: the owner frees it.
}

TEST(FmxObject, NoParentCycles)
{
    TControl a;
    auto *b = new TControl(&a);
    b->SetParent(&a);
    // a is already b's parent, so making b the parent of a would close a cycle and is refused.
    EXPECT_THROW(a.SetParent(b), EInvalidOperation);
    EXPECT_THROW(a.AddObject(&a), EInvalidOperation);
    // The refused calls leave the tree unchanged.
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST(FmxObject, TagsAndTagObjectThatGoesAway)
{
    TFmxObject object;
    object.SetTagString(QStringLiteral("text"));
    object.SetTagFloat(1.5f);
    object.SetData(QVariant(42));
    {
        TComponent tagged;
        object.SetTagObject(&tagged);
        EXPECT_EQ(object.TagObject(), &tagged);
    }
    // The QPointer behind TagObject reads null once tagged leaves its scope, while the other tags
    // keep their values.
    EXPECT_EQ(object.TagObject(), nullptr);
    EXPECT_EQ(object.TagString(), QStringLiteral("text"));
    EXPECT_EQ(object.TagFloat(), 1.5f);
    EXPECT_EQ(object.Data().toInt(), 42);
}

} // namespace
} // namespace toolkit
