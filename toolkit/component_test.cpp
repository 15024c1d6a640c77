// Components: names under an owner, the owned list, free notification,
// assignment, and freeing.

#include "toolkit/component.h"
#include "toolkit/control_parts.h"
#include "toolkit/errors.h"

#include "toolkit/testsupport/qt_print.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <functional>

namespace toolkit {
namespace {

// Records the notifications it gets.
class TWatcher : public TComponent {
public:
    // hearOwnedChanges runs only after the base constructor has inserted the watcher, so a watcher
    // never hears of its own insertion; from here on its owner counts it as hearing and passes
    // owned changes down to it.
    explicit TWatcher(TComponent *AOwner = nullptr) : TComponent(AOwner) { hearOwnedChanges(); }
    void Notification(TComponent *AComponent, TOperation Operation) override
    {
        // The base runs first, so an opRemove of a watched component drops the link both ways and
        // the change reaches owned listeners before this watcher records it.
        TComponent::Notification(AComponent, Operation);
        heard.push_back({AComponent, Operation});
    }
    std::vector<std::pair<TComponent *, TOperation>> heard;
};

// Returns the message of the first E thrown, or "(no error)", so a missing throw shows up as a
// failed string comparison instead of ending the test.
template <class E, class F>
QString messageOf(F &&action)
{
    try {
        action();
    } catch (const E &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

TEST(Component, NamesAreUniqueUnderOneOwnerIgnoringCase)
{
    TComponent owner;
    auto *a = new TComponent(&owner);
    auto *b = new TComponent(&owner);
    a->SetName(QStringLiteral("Button1"));
    EXPECT_EQ(messageOf<EComponentError>([&] { b->SetName(QStringLiteral("BUTTON1")); }),
              QStringLiteral("A component named BUTTON1 already exists"));
    // ValidateRename throws before name_ is set, so the refused rename leaves b unnamed.
    EXPECT_EQ(b->Name(), QString());
    // A rename to another case of the own name is no clash.
    a->SetName(QStringLiteral("button1"));
    // ValidateRename skips the clash check when the old and new names match ignoring case, so a
    // can take another case of its own name.
    EXPECT_EQ(a->Name(), QStringLiteral("button1"));
    // Empty names may repeat; invalid ones are refused.
    auto *c = new TComponent(&owner);
    EXPECT_EQ(c->Name(), QString());
    EXPECT_EQ(messageOf<EComponentError>([&] { c->SetName(QStringLiteral("2nd")); }),
              QStringLiteral("'2nd' is not a valid component name"));
    EXPECT_EQ(messageOf<EComponentError>([&] { c->SetName(QStringLiteral("a b")); }),
              QStringLiteral("'a b' is not a valid component name"));
    // Another owner has its own names.
    TComponent other;
    auto *d = new TComponent(&other);
    d->SetName(QStringLiteral("Button1"));
    // Moving it under the first owner clashes.
    EXPECT_THROW(owner.InsertComponent(d), EComponentError);
    EXPECT_EQ(d->Owner(), &other);
}

TEST(Component, OwnedListInCreationOrderAndFindComponent)
{
    TComponent owner;
    std::vector<TComponent *> made;
    for (const char *name : {"First", "Second", "Third"}) {
        made.push_back(new TComponent(&owner));
        made.back()->SetName(QLatin1String(name));
    }
    ASSERT_EQ(owner.ComponentCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(owner.Components(i), made[std::size_t(i)]);
        EXPECT_EQ(made[std::size_t(i)]->ComponentIndex(), i);
    }
    EXPECT_EQ(owner.FindComponent(QStringLiteral("second")), made[1]);
    // Qt's object tree mirrors the list.
    EXPECT_EQ(owner.children().size(), 3);
    // findChild matches objectName, which SetName sets along with the name.
    EXPECT_EQ(owner.findChild<TComponent *>(QStringLiteral("Third")), made[2]);
    EXPECT_EQ(owner.FindComponent(QStringLiteral("Fourth")), nullptr);
    EXPECT_EQ(owner.FindComponent(QString()), nullptr);
    EXPECT_EQ(messageOf<EListError>([&] { owner.Components(3); }), QStringLiteral("List index out of bounds (3)"));

    // Erasing index 2 and inserting at 0 gives Third, First, Second.
    made[2]->SetComponentIndex(0);
    EXPECT_EQ(owner.Components(0), made[2]);
    // RemoveComponent only clears the owner and the QObject parent; nothing frees made[1], so the
    // test deletes it.
    owner.RemoveComponent(made[1]);
    EXPECT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(made[1]->Owner(), nullptr);
    EXPECT_EQ(made[1]->parent(), nullptr);
    delete made[1];
}

TEST(Component, AnOwnerFreesWhatItOwnsAndAFreedComponentLeavesItsOwner)
{
    auto owner = std::make_unique<TComponent>();
    QPointer<TComponent> a = new TComponent(owner.get());
    QPointer<TComponent> b = new TComponent(a);
    // The destructor calls its owner's RemoveComponent, so a's list empties at once.
    delete b.data();
    EXPECT_EQ(a->ComponentCount(), 0);
    b = new TComponent(a);
    // The owner's destructor frees a, whose destructor frees b; both QPointers then read null.
    owner.reset();
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
}

// An owner of many frees them the last made first, whether it frees them
// itself or goes; Qt's tree keeps mirroring the list on the way, and the
// owner's other Qt children stay, in their order.
TEST(Component, AnOwnerOfManyFreesThemLastFirstWhileQtsTreeMirrorsItsList)
{
    // 100 components is above the 32 children from which the Qt child list is reordered for
    // teardown. Both passes free through DestroyComponents, once called directly and once from the
    // destructor. The plain QObjects before and after are not owned, so they stay in their order.
    for (const bool ownerGoes : {false, true}) {
        SCOPED_TRACE(ownerGoes);
        auto owner = std::make_unique<TComponent>();
        TComponent *whole = owner.get();
        auto *before = new QObject(owner.get());
        std::vector<TComponent *> made;
        for (int i = 0; i < 100; ++i)
            made.push_back(new TComponent(owner.get()));
        auto *after = new QObject(owner.get());
        std::vector<int> freed;
        for (int i = 0; i < 100; ++i)
            QObject::connect(made[std::size_t(i)], &QObject::destroyed, [&, i] {
                freed.push_back(i);
                // The ones still owned are still Qt children of the owner.
                EXPECT_EQ(whole->findChildren<TComponent *>(Qt::FindDirectChildrenOnly).size(),
                          qsizetype(whole->ComponentCount()));
            });
        if (ownerGoes) {
            QPointer<QObject> afterAlive = after;
            owner.reset();
            // after is a plain Qt child, freed by QObject's own teardown once TComponent's
            // destructor has emptied the list.
            EXPECT_TRUE(afterAlive.isNull());
        } else {
            // Called directly, destroying_ is false, so the teardown ordering flag stays clear and
            // a later teardown reorders again.
            owner->DestroyComponents();
            EXPECT_EQ(owner->ComponentCount(), 0);
            EXPECT_EQ(owner->children(), (QObjectList{before, after}));
            // Owned again afterwards, the new ones are mirrored as before.
            auto *again = new TComponent(owner.get());
            EXPECT_EQ(owner->children(), (QObjectList{before, after, again}));
        }
        ASSERT_EQ(freed.size(), 100u);
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(freed[std::size_t(i)], 99 - i);
    }
}

TEST(Component, NoOwnershipCycles)
{
    TComponent root;
    auto *child = new TComponent(&root);
    // InsertComponent walks the chain of child's owners, finds root there and throws, so child
    // stays under root.
    EXPECT_THROW(child->InsertComponent(&root), EComponentError);
    EXPECT_THROW(root.InsertComponent(&root), EComponentError);
    EXPECT_EQ(child->Owner(), &root);
}

TEST(Component, InsertAndRemoveAreToldToTheOwnedComponents)
{
    TWatcher owner;
    auto *sibling = new TWatcher(&owner);
    auto *added = new TComponent(&owner);
    // The sibling's own insertion came before its hearOwnedChanges, so added is the only entry it
    // holds.
    ASSERT_EQ(sibling->heard.size(), 1u);
    EXPECT_EQ(sibling->heard[0], std::make_pair(static_cast<TComponent *>(added), TOperation::opInsert));
    // notifyOwned calls the owner's own Notification whether or not it hears owned changes.
    EXPECT_EQ(owner.heard.back(), std::make_pair(static_cast<TComponent *>(added), TOperation::opInsert));
    delete added;
    // The destructor's RemoveComponent sends opRemove through the owner down to the sibling.
    EXPECT_EQ(sibling->heard.back().second, TOperation::opRemove);
}

// Overrides Notification without asking to hear owned changes: it is told
// only of the components it watches.
class TQuietWatcher : public TComponent {
public:
    using TComponent::TComponent;
    void Notification(TComponent *AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        heard.push_back({AComponent, Operation});
        if (alsoHeard)
            alsoHeard->push_back({AComponent, Operation});
    }
    std::vector<std::pair<TComponent *, TOperation>> heard;
    // Outlives the watcher.
    std::vector<std::pair<TComponent *, TOperation>> *alsoHeard = nullptr;
};

TEST(Component, OwnedChangesReachListenersAtAnyDepthAndNobodyElse)
{
    TComponent owner;
    auto *holder = new TComponent(&owner);
    auto *inner = new TComponent(holder);
    auto *deep = new TWatcher(inner);
    auto *quiet = new TQuietWatcher(&owner);
    // Many plain siblings: each added without visiting the others.
    for (int i = 0; i < 1000; ++i)
        new TQuietWatcher(&owner);
    auto *added = new TComponent(&owner);
    // deep hears through holder and inner: one quiet watcher, the 1000 others and added make 1002.
    // Its own insertion into inner came before it heard.
    EXPECT_EQ(deep->heard.size(), 1002u);
    EXPECT_EQ(deep->heard.back(), std::make_pair(added, TOperation::opInsert));
    // quiet never calls hearOwnedChanges, so the owner skips it when passing changes on.
    EXPECT_TRUE(quiet->heard.empty());

    // A listener gone, its holders stop passing changes on; another one
    // made later is heard of again.
    delete deep;
    delete added;
    auto *late = new TWatcher(holder);
    added = new TComponent(&owner);
    ASSERT_EQ(late->heard.size(), 1u);
    EXPECT_EQ(late->heard[0], std::make_pair(added, TOperation::opInsert));
    // Moved under another owner it hears that owner's changes only.
    TComponent other;
    // Leaving holder counts down along the old chain; insertOwned counts up along the new one.
    other.InsertComponent(late);
    delete added;
    EXPECT_EQ(late->heard.size(), 1u);
    new TComponent(&other);
    EXPECT_EQ(late->heard.size(), 2u);
}

TEST(Component, AComponentMovedAwayIsNoLongerWatchedByItsFormerSiblings)
{
    TComponent owner;
    auto *watcher = new TQuietWatcher(&owner);
    auto *watched = new TComponent(&owner);
    // One owned by the moved component goes along and keeps its watch.
    auto *companion = new TQuietWatcher(watched);
    std::vector<std::pair<TComponent *, TOperation>> companionHeard;
    companion->alsoHeard = &companionHeard;
    // FreeNotification links both ways, so each watcher is in watched's list and watched in
    // theirs.
    watched->FreeNotification(watcher);
    watched->FreeNotification(companion);
    TComponent other;
    // The removal from owner runs forgetWatchesBelow: watcher's owner chain reaches owner, so its
    // watch ends; companion's chain stops at watched, so it keeps its watch.
    other.InsertComponent(watched);
    // Kept only for comparison; the pointer dangles after the delete.
    TComponent *address = watched;
    // The destructor tells companion before DestroyComponents frees it, so its record lives in
    // companionHeard, outside it.
    delete watched;
    EXPECT_TRUE(watcher->heard.empty());
    ASSERT_EQ(companionHeard.size(), 1u);
    EXPECT_EQ(companionHeard[0], std::make_pair(address, TOperation::opRemove));

    auto *stays = new TComponent(&owner);
    stays->FreeNotification(watcher);
    // The destructor tells its watchers before it leaves its owner and empties its list, so
    // forgetWatchesBelow finds nothing more and watcher hears once.
    delete stays;
    ASSERT_EQ(watcher->heard.size(), 1u);
    EXPECT_EQ(watcher->heard[0].second, TOperation::opRemove);
}

TEST(Component, NamesFollowRenamesMovesAndFrees)
{
    TComponent owner;
    TComponent other;
    auto *a = new TComponent(&owner);
    a->SetName(QStringLiteral("Button1"));
    struct Step {
        const char *what;
        std::function<void()> action;
        const char *freeName; // may be taken by a new component of owner
        TComponent *owner;
        const char *findName;
        TComponent *found;
    };
    // freeName is a name that must be free under owner after the step: a fresh component takes it,
    // is found, and once deleted is found no more.
    const Step steps[] = {
        {"rename", [&] { a->SetName(QStringLiteral("Other")); }, "Button1", &owner, "OTHER", a},
        {"case-only rename", [&] { a->SetName(QStringLiteral("OTHER")); }, nullptr, &owner, "other", a},
        {"move", [&] { other.InsertComponent(a); }, "Other", &other, "other", a},
        {"clear the name", [&] { a->SetName(QString()); }, nullptr, &other, "other", nullptr},
        {"name again", [&] { a->SetName(QStringLiteral("Again")); }, nullptr, &other, "again", a},
        {"free", [&] { delete a; }, nullptr, &other, "Again", nullptr},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.action();
        // Clearing the name unindexes the old one, and indexName skips empty names, so "other"
        // then finds nothing.
        EXPECT_EQ(step.owner->FindComponent(QLatin1String(step.findName)), step.found);
        if (step.freeName) {
            auto *fresh = new TComponent(&owner);
            EXPECT_NO_THROW(fresh->SetName(QLatin1String(step.freeName)));
            EXPECT_EQ(owner.FindComponent(QLatin1String(step.freeName)), fresh);
            delete fresh;
            EXPECT_EQ(owner.FindComponent(QLatin1String(step.freeName)), nullptr);
        }
    }
    // The name freed by the move stays taken under the new owner.
    auto *clash = new TComponent(&other);
    clash->SetName(QStringLiteral("Again"));
    auto *second = new TComponent(&other);
    // "Again" is free after a is freed, so clash takes it, and the case-folded lookup refuses
    // "again".
    EXPECT_THROW(second->SetName(QStringLiteral("again")), EComponentError);
}

TEST(Component, FreeNotificationBothWays)
{
    auto watcher = std::make_unique<TWatcher>();
    auto watched = std::make_unique<TComponent>();
    watched->FreeNotification(watcher.get());
    TComponent *address = watched.get();
    watched.reset();
    ASSERT_EQ(watcher->heard.size(), 1u);
    EXPECT_EQ(watcher->heard[0], std::make_pair(address, TOperation::opRemove));

    // The watcher going first leaves nothing dangling behind.
    watched = std::make_unique<TComponent>();
    watched->FreeNotification(watcher.get());
    // The watcher's destructor erases itself from watched's list, so freeing watched afterwards
    // tells nobody.
    watcher.reset();
    watched.reset();

    // Removed again: nothing is heard.
    auto second = std::make_unique<TWatcher>();
    watched = std::make_unique<TComponent>();
    watched->FreeNotification(second.get());
    // RemoveFreeNotification drops the link in both lists, so the destructor has nobody to tell.
    watched->RemoveFreeNotification(second.get());
    watched.reset();
    EXPECT_TRUE(second->heard.empty());
}

TEST(Persistent, AssignBetweenUnrelatedClassesIsRefusedAndPartsCannotBeFreed)
{
    TPosition position;
    TBounds bounds;
    // AssignError names the source class, then the destination; a null source reads as nil.
    EXPECT_EQ(messageOf<rtl::EConvertError>([&] { position.Assign(&bounds); }),
              QStringLiteral("Cannot assign a TBounds to a TPosition"));
    EXPECT_EQ(messageOf<rtl::EConvertError>([&] { position.Assign(nullptr); }),
              QStringLiteral("Cannot assign a nil to a TPosition"));
    TPosition other;
    other.SetPoint({3, 4});
    position.Assign(&other);
    EXPECT_EQ(position.Point(), TPointF(3, 4));

    TComponent whole;
    TPosition part(&whole);
    // Free throws at the part check before freeObject, so the stack object is never deleted.
    EXPECT_EQ(messageOf<EInvalidOperation>([&] { part.Free(); }),
              QStringLiteral("Cannot free TPosition: it is a part of TComponent"));
}

TEST(Component, CreateComponentUsesTheInvokableConstructor)
{
    TComponent owner;
    TComponent *made = CreateComponent(TComponent::staticMetaObject, &owner);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner(), &owner);
    // TPosition is no TComponent, so the result is nullptr whether newInstance finds no matching
    // constructor or the object it makes fails the cast and is deleted.
    EXPECT_EQ(CreateComponent(TPosition::staticMetaObject, &owner), nullptr);
}

} // namespace
} // namespace toolkit
