// The parts of a form text, looked up by the code behind the form.

#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/errors.h"
#include "toolkit/forms/form.h"
#include "toolkit/streaming/form_parts.h"
#include "toolkit/streaming/form_reader.h"

#include "toolkit/testsupport/qt_print.h"

#include <gtest/gtest.h>

namespace toolkit {
namespace {

TEST(FormParts, FoundByNameAndClassOrTheReadFailsWithWhatIsMissing)
{
    TForm form(nullptr);
    ReadComponentText(&form, QStringLiteral("object Signup: TForm\n"
                                            "  object Send: TButton\n"
                                            "    object Caption: TLabel\n"
                                            "    end\n"
                                            "  end\n"
                                            "end\n"));
    // Found however deep the text nests it.
    EXPECT_EQ(FormPart<TLabel>(&form, QStringLiteral("Caption"))->Parent(), FormPart<TButton>(&form, QStringLiteral("Send")));

    const struct {
        const char *name;
        const char *message;
    } missing[] = {
        {"Cancel", "Signup has no TButton named Cancel"},
        // There is a Caption, but it is a label.
        {"Caption", "Signup has no TButton named Caption"},
    };
    for (const auto &row : missing) {
        SCOPED_TRACE(row.name);
        try {
            FormPart<TButton>(&form, QLatin1String(row.name));
            ADD_FAILURE() << "found";
        } catch (const EReadError &error) {
            EXPECT_EQ(error.message(), QLatin1String(row.message));
        }
    }
}

} // namespace
} // namespace toolkit
