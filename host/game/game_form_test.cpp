// The game form and its sounds: the key flags, the sound list's lookup and
// errors heard through a recording sink, registering sounds from the files
// folder, and the sprite animations.

#include "host/game/game_form.h"

#include "host/app/testsupport/script_host_fixture.h"
#include "host/game/audio_manager.h"
#include "host/game/audio_sink.h"
#include "languages/app_scripter.h"
#include "toolkit/controls/bitmap_list_animation.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/data/string_list.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/brush.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>

namespace {

using host::TmvGameForm;
using host::game::TAudioManager;

// Stands in for the audio sink and keeps every requested path in order, so a case can compare what
// would have been heard.
class RecordingSink final : public host::game::IAudioSink {
public:
    void Play(const QString &filePath) override { played.append(filePath); }
    QStringList played;
};

class AudioManagerTest : public ::testing::Test {
protected:
    RecordingSink sink;
    // Members are destroyed in reverse order. The manager goes first, then the hook is removed,
    // and the sink it points at outlives both.
    host::game::AudioSinkHook::Scoped installed{sink};
    TAudioManager manager;
};

// Each added sound takes the next index. The name drops only the last extension, and indexes
// outside 0 to count minus one give nullptr.
TEST_F(AudioManagerTest, EntriesKeepPathFileNameAndName)
{
    EXPECT_EQ(manager.AddSound(QStringLiteral("/p/sounds/jump.wav")), 0);
    EXPECT_EQ(manager.AddSound(QStringLiteral("/p/sounds/coin.drop.mp3")), 1);
    ASSERT_EQ(manager.GetSoundsCount(), 2);
    const host::game::PSoundRec second = manager.GetSoundFromIndex(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->FilePath, QStringLiteral("/p/sounds/coin.drop.mp3"));
    EXPECT_EQ(second->FileName, QStringLiteral("coin.drop.mp3"));
    EXPECT_EQ(second->Name, QStringLiteral("coin.drop"));
    EXPECT_EQ(manager.GetSoundFromIndex(2), nullptr);
    EXPECT_EQ(manager.GetSoundFromIndex(-1), nullptr);
}

TEST_F(AudioManagerTest, LookupByIndexAndByNameThroughTheSink)
{
    // Two names differ only in case, so the first one added answers "jump".
    manager.AddSound(QStringLiteral("/a/jump.wav"));
    manager.AddSound(QStringLiteral("/b/JUMP.mp3"));
    manager.AddSound(QStringLiteral("/c/coin.wav"));

    // Each case says what it asks for and which paths the sink must have heard; an empty list
    // means silence.
    struct Case {
        const char *what;
        std::function<void()> play;
        QStringList heard;
    };
    const std::vector<Case> cases = {
        {"first of two names, any case", [&] { manager.PlaySound(QStringLiteral("jump")); }, {"/a/jump.wav"}},
        {"upper-case request", [&] { manager.PlaySound(QStringLiteral("COIN")); }, {"/c/coin.wav"}},
        {"unknown name", [&] { manager.PlaySound(QStringLiteral("boom")); }, {}},
        {"name with extension", [&] { manager.PlaySound(QStringLiteral("jump.wav")); }, {}},
        {"by index", [&] { manager.PlaySound(1); }, {"/b/JUMP.mp3"}},
        {"index equal to the count", [&] { manager.PlaySound(3); }, {}},
    };
    // The recording is cleared before each case, so one case's sound cannot count for the next.
    for (const Case &c : cases) {
        sink.played.clear();
        c.play();
        EXPECT_EQ(sink.played, c.heard) << c.what;
    }
}

// PlaySound by index uses the "[Unknown Name]" prefix, while DeleteSound uses its own; neither
// plays nor deletes anything.
TEST_F(AudioManagerTest, NegativeIndexesFailUnderTheirPrefix)
{
    manager.AddSound(QStringLiteral("/a/jump.wav"));
    try {
        manager.PlaySound(-1);
        FAIL() << "no error";
    } catch (const rtl::Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("[Unknown Name] : List index out of bounds (-1)"));
    }
    try {
        manager.DeleteSound(-1);
        FAIL() << "no error";
    } catch (const rtl::Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("[TAudioManager.DeleteSound] : List index out of bounds (-1)"));
    }
    EXPECT_TRUE(sink.played.isEmpty());
    EXPECT_EQ(manager.GetSoundsCount(), 1);
}

// Index 5 is past the end and is ignored. Deleting index 0 leaves two.wav and Two.mp3, and "TWO"
// then removes the first of those, leaving only Two.mp3.
TEST_F(AudioManagerTest, DeletingMovesLaterEntriesUp)
{
    manager.AddSound(QStringLiteral("/a/one.wav"));
    manager.AddSound(QStringLiteral("/a/two.wav"));
    manager.AddSound(QStringLiteral("/a/Two.mp3"));
    manager.DeleteSound(5);
    EXPECT_EQ(manager.GetSoundsCount(), 3);
    manager.DeleteSound(0);
    manager.DeleteSound(QStringLiteral("TWO"));
    ASSERT_EQ(manager.GetSoundsCount(), 1);
    EXPECT_EQ(manager.GetSoundFromIndex(0)->FilePath, QStringLiteral("/a/Two.mp3"));
    // A name not found changes nothing and raises no error.
    manager.DeleteSound(QStringLiteral("missing"));
    EXPECT_EQ(manager.GetSoundsCount(), 1);
}

class GameForm : public hosttest::ScriptHostTest {
protected:
    GameForm()
    {
        // The app's files folder points at the fixture's folder before the form is made. Files
        // written there are the ones RegisterSound finds, as the expected paths below show.
        app().fAppFilesPath = dir.path() + QStringLiteral("/");
        form = new TmvGameForm(nullptr);
    }
    // The form may already be freed; its QPointer then reads null, and the delete does nothing.
    ~GameForm() override { delete form.data(); }

    void writeFile(const QString &name) const
    {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Four bytes are enough: RegisterSound only checks that the file exists, never its
        // content.
        file.write("RIFF");
    }
    void key(bool down, quint16 code, QChar keyChar = QChar())
    {
        // Fires the form's key events directly, as a real key would, and discards their results.
        if (down)
            (void)form->OnKeyDown.fire(form.data(), code, keyChar, toolkit::TShiftState{});
        else
            (void)form->OnKeyUp.fire(form.data(), code, keyChar, toolkit::TShiftState{});
    }
    QString flags() const
    {
        // Five characters in the order left, right, up, down, space, with a dash for each key not
        // held.
        return QStringLiteral("%1%2%3%4%5")
            .arg(form->FIsVKLeftPressing ? 'L' : '-')
            .arg(form->FIsVKRightPressing ? 'R' : '-')
            .arg(form->FIsVKUpPressing ? 'U' : '-')
            .arg(form->FIsVKDownPressing ? 'D' : '-')
            .arg(form->FIsVKSpacePressing ? 'S' : '-');
    }
    // A sprite sheet of frames in rows, each frame one flat colour.
    QString writeSheet(const QString &name, int frames, int rows) const
    {
        // Frames are 10 by 10, and frame i is red i*10. For example, 6 frames in 2 rows give a 30
        // by 20 sheet whose last frame has red 50.
        const int columns = (frames + rows - 1) / rows;
        QImage sheet(columns * 10, rows * 10, QImage::Format_ARGB32);
        for (int i = 0; i < frames; ++i)
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    sheet.setPixel((i % columns) * 10 + x, (i / columns) * 10 + y, qRgb(i * 10, 0, 0));
        const QString path = QDir(dir.path()).filePath(name);
        sheet.save(path);
        return path;
    }
    // Moves the clock on and lets every started animation take its step.
    void runAnimations(int ms = 10000)
    {
        clock.advance(ms);
        for (int i = 0; i < form->AnimationList().Count(); ++i)
            if (auto *rectangle = qobject_cast<toolkit::TFmxObject *>(form->AnimationList().Objects(i)))
                if (auto *animation = qobject_cast<toolkit::TBitmapListAnimation *>(rectangle->TagObject()))
                    animation->tick();
    }

    RecordingSink sink;
    host::game::AudioSinkHook::Scoped installedSink{sink};
    QPointer<TmvGameForm> form;
};

TEST_F(GameForm, CreationState)
{
    // The state right after construction: sound off, 75 by 75 animations, and the template
    // animation inside its hidden holder with no key held.
    EXPECT_EQ(form->Caption(), QStringLiteral("Morvane Game Form"));
    EXPECT_FALSE(form->SoundIsActive);
    EXPECT_EQ(form->AnimationWidth, 75);
    EXPECT_EQ(form->AnimationHeight, 75);
    EXPECT_FALSE(form->mvAnimate->Visible());
    EXPECT_EQ(form->mvAnimateBitmap->Parent(), form->mvAnimate.data());
    EXPECT_EQ(form->mvAnimateBitmap->PropertyName, QStringLiteral("Fill.Bitmap.Bitmap"));
    EXPECT_EQ(flags(), QStringLiteral("-----"));
}

TEST_F(GameForm, KeyFlagSequences)
{
    struct Step {
        bool down;
        quint16 key;
        QChar keyChar;
        const char *flags;
    };
    // Each step is one key event and the flags expected right after it. Several keys can be held
    // at once, and a release clears only its own key.
    const std::vector<Step> steps = {
        {true, 37, {}, "L----"},          // left held
        {true, 39, {}, "LR---"},          // right too: both held
        {false, 37, {}, "-R---"},         // releasing left clears only left
        {true, 38, {}, "-RU--"},          //
        {true, 40, {}, "-RUD-"},          //
        {true, 0, QLatin1Char(' '), "-RUDS"}, // space by its character
        {true, 65, QLatin1Char('a'), "-RUDS"}, // another key changes nothing
        {false, 0, QLatin1Char(' '), "-RUD-"},
        {false, 39, {}, "--UD-"},
        {false, 38, {}, "---D-"},
        {false, 40, {}, "-----"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        key(steps[i].down, steps[i].key, steps[i].keyChar);
        EXPECT_EQ(flags(), QLatin1String(steps[i].flags)) << "step " << i;
    }
}

TEST_F(GameForm, KeysStillReachTheScriptsKeyEvents)
{
    // A script handler for key down still runs after the flag is set, and the form records the key
    // code in mvSenderKey.
    form->AddNewEvent(form.data(), host::TBasisEvent::tbeOnKeyDown,
                      QStringLiteral("begin Morvane.GlobalVariableString := 'down'; end;"));
    key(true, 37);
    EXPECT_TRUE(form->FIsVKLeftPressing);
    EXPECT_EQ(app().fGlobalVariableString, QStringLiteral("down"));
    EXPECT_EQ(form->mvSenderKey, 37);
}

TEST_F(GameForm, SoundsComeFromTheFilesFolderAndPlayOnlyWhenActive)
{
    writeFile(QStringLiteral("jump.wav"));
    writeFile(QStringLiteral("JUMP.mp3"));
    // A missing file gives -1 and adds no entry, so the real files take indexes 0 and 1.
    EXPECT_EQ(form->RegisterSound(QStringLiteral("missing.wav")), -1);
    EXPECT_EQ(form->AudioManager().GetSoundsCount(), 0);
    EXPECT_EQ(form->RegisterSound(QStringLiteral("jump.wav")), 0);
    EXPECT_EQ(form->RegisterSound(QStringLiteral("JUMP.mp3")), 1);

    // Played while SoundIsActive is still false, so nothing reaches the sink.
    form->PlayGameSound(0);
    EXPECT_TRUE(sink.played.isEmpty()) << "sounds are off at creation";
    form->SoundIsActive = true;
    form->PlayGameSound(1);
    // Index 2 equals the count and plays nothing. The name "jump" then finds jump.wav at index 0,
    // giving the order JUMP.mp3, jump.wav.
    form->PlayGameSound(2);
    form->AudioManager().PlaySound(QStringLiteral("jump"));
    EXPECT_EQ(sink.played, (QStringList{QDir(dir.path()).filePath(QStringLiteral("JUMP.mp3")),
                                        QDir(dir.path()).filePath(QStringLiteral("jump.wav"))}));
}

TEST_F(GameForm, AnimationsTurnByTheAngleAndHideWhenDone)
{
    // Six frames in two rows make a 30 by 20 sheet of 10 by 10 frames.
    writeSheet(QStringLiteral("boom.png"), 6, 2);
    form->mvAnimateBitmap->SetAnimationCount(6);
    form->mvAnimateBitmap->SetAnimationRowCount(2);
    // The first call asks for angle 90 and gets rotation 0; the second asks for 0 and gets -90.
    form->mvAnimation(100, 50, 90, QStringLiteral("boom.png"));
    form->mvAnimation(10, 10, 0, QStringLiteral("boom.png"));
    ASSERT_EQ(form->AnimationList().Count(), 2);
    auto *upright = qobject_cast<toolkit::TRectangle *>(form->AnimationList().Objects(0));
    auto *turned = qobject_cast<toolkit::TRectangle *>(form->AnimationList().Objects(1));
    ASSERT_TRUE(upright && turned);
    EXPECT_FLOAT_EQ(upright->RotationAngle(), 0);
    EXPECT_FLOAT_EQ(turned->RotationAngle(), -90);
    // Centred on (100, 50) in a 75 by 75 rectangle, whose half width is 37.5.
    EXPECT_FLOAT_EQ(upright->Position()->X(), 100 - 37.5f);
    EXPECT_FLOAT_EQ(upright->Position()->Y(), 50 - 37.5f);
    EXPECT_EQ(upright->Tag(), 2);
    EXPECT_TRUE(upright->Visible());
    EXPECT_EQ(upright->Fill()->Kind(), toolkit::TBrushKind::Bitmap);
    // The first frame shows at once: a 10 by 10 piece of the sheet.
    EXPECT_EQ(upright->Fill()->Bitmap()->Bitmap()->Width(), 10);
    // Frame 0 shows first, so the fill's corner pixel has red 0.
    EXPECT_EQ(qRed(upright->Fill()->Bitmap()->Bitmap()->image().pixel(0, 0)), 0);

    runAnimations();
    // After all steps the fill holds frame 5, red 5 * 10 = 50, and the finish handler has hidden
    // both rectangles.
    EXPECT_EQ(qRed(upright->Fill()->Bitmap()->Bitmap()->image().pixel(0, 0)), 50) << "ends on the last frame";
    EXPECT_FALSE(upright->Visible());
    EXPECT_FALSE(turned->Visible());
    EXPECT_EQ(form->AnimationList().Count(), 2) << "finished rectangles stay in the list";
}

TEST_F(GameForm, PausedAnimationsWaitAndThePoolIsReused)
{
    // Four frames in one row, started at angle 90, so the rectangle stays upright.
    writeSheet(QStringLiteral("boom.png"), 4, 1);
    form->mvAnimateBitmap->SetAnimationCount(4);
    form->mvAnimation(0, 0, 90, QStringLiteral("boom.png"));
    auto *rectangle = qobject_cast<toolkit::TRectangle *>(form->AnimationList().Objects(0));
    form->PauseAllAnimations(true);
    // While paused, moving the clock on does not finish the animation; after resuming it does, and
    // the rectangle is hidden.
    runAnimations();
    EXPECT_TRUE(rectangle->Visible()) << "a paused animation does not finish";
    form->PauseAllAnimations(false);
    runAnimations();
    EXPECT_FALSE(rectangle->Visible());

    toolkit::TStringList pool;
    // A finished rectangle placed in a pool is handed back and removed from it. With the pool
    // empty, a new rectangle without owner is made.
    pool.AddObject(QStringLiteral("a"), rectangle);
    EXPECT_EQ(form->GetPoolObj(&pool), rectangle);
    EXPECT_EQ(pool.Count(), 0);
    toolkit::TRectangle *fresh = form->GetPoolObj(&pool);
    EXPECT_NE(fresh, rectangle);
    EXPECT_EQ(fresh->Owner(), nullptr);
}

TEST_F(GameForm, AMissingSpriteSheetIsAnErrorNotACrash)
{
    // The sheet load fails before any rectangle is taken, so the error reaches the caller and the
    // list stays empty.
    EXPECT_THROW(form->mvAnimation(0, 0, 0, QStringLiteral("nothing.png")), rtl::Exception);
    EXPECT_EQ(form->AnimationList().Count(), 0);
}

TEST_F(GameForm, ShowingTheTemplateHolderStartsItsAnimation)
{
    const QString sheet = writeSheet(QStringLiteral("spark.png"), 4, 1);
    // Drives the form through a Pascal script bound to it as "Game", as a game script would.
    KSTScripter scripter(slPascal);
    app().PrepareScripter(scripter, form.data(), QStringLiteral("Game"));
    // The script reports Running before and after the holder is shown; only showing the holder
    // starts the template animation.
    const QString shown = scriptResult(scripter, QStringLiteral("begin\r\n"
                                                                "  Game.mvAnimateBitmap.AnimationCount := 4;\r\n"
                                                                "  Game.mvAnimateBitmap.AnimationRowCount := 1;\r\n"
                                                                "  Game.mvAnimateBitmap.AnimationBitmap.LoadFromFile('%1');\r\n"
                                                                "  Result := 'hidden';\r\n"
                                                                "  if Game.mvAnimateBitmap.Running then Result := 'running while hidden';\r\n"
                                                                "  Game.mvAnimate.Visible := True;\r\n"
                                                                "  if Game.mvAnimateBitmap.Running then Result := Result + ', running when shown';\r\n"
                                                                "end;")
                                                     .arg(sheet));
    EXPECT_EQ(shown, QStringLiteral("hidden, running when shown"));
    // The first frame is on the holder at once.
    EXPECT_EQ(form->mvAnimate->Fill()->Bitmap()->Bitmap()->Width(), 10);
}

} // namespace
