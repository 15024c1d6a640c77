#pragma once
// The checks every fixed screen read from a form text passes, for the test
// tables of host/ and shell/: its handlers are its methods by name, its text
// reads in and writes back unchanged, and no embedded text goes unchecked.
// Each adds GoogleTest failures that say what is wrong.

#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace toolkit {
class TComponent;
class TForm;
} // namespace toolkit

namespace formtexttest {

// Every event slot the screen and what it owns have assigned names a method
// of the screen (a frame of the screen's own module that it owns answers to
// its own methods). What the screen's base class (the nearest one that can
// be made on its own) makes is the base's: its parts, and the events the
// screen still assigns as the base assigns them, are left out.
// And every "OnEvent = Handler" line of the screen's text at `formText` is
// found on the screen bound to the method of that name: a text that assigns
// no event passes, one whose handlers went missing does not.
void ExpectEveryEventIsAMethodOfTheScreen(const toolkit::TComponent &screen, const QString &formText,
                                          toolkit::TForm &host);

// The text at `formText` is laid out as the writer lays it out, and read into
// a plain component of the nearest class above the screen's that a text may
// name (made owned by `host`, offered the classes of the screen's parts as
// the screen offers them), it writes back the same: nothing in it is
// lost, ignored or changed by the reader. A text whose root is `inherited`
// adds to the parts of the screen's base class and is read into one of
// those; an `inherited` object adds to what is there already, so only what
// it says has to come back; an `object` comes back exactly. (Handlers are
// checked on the screen itself.)
// `screen` is freed before the read: the text names its root.
void ExpectTextReadsInAndWritesBackUnchanged(const QString &formText, std::unique_ptr<toolkit::TComponent> screen,
                                             toolkit::TForm &host);

// Every form text embedded under `resourceRoot` (":/host") is one of `known`.
void ExpectEveryEmbeddedTextIsKnown(const QString &resourceRoot, const QStringList &known);

// A fixed screen read from a form text, with how a test makes one.
struct FixedScreen {
    const char *name;
    // Its form text, as embedded in the program.
    QString formText;
    // Makes the screen; frames are placed on `host`. The caller owns what
    // it returns.
    std::function<toolkit::TComponent *(toolkit::TForm &host)> make;
};

// The checks above over a table of screens, each failure traced to its row.
void ExpectEveryEventOfEveryScreenIsAMethod(const std::vector<FixedScreen> &screens);
void ExpectEveryTextReadsInAndWritesBackUnchanged(const std::vector<FixedScreen> &screens);
void ExpectEveryEmbeddedTextBelongsToAScreen(const QString &resourceRoot, const std::vector<FixedScreen> &screens);

} // namespace formtexttest
