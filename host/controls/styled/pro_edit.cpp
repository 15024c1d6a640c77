/*
 * Implements the typed edit, the search edit and the date edit. The typed edit keeps its field
 * kind, which sets the input filter and keyboard and decides IsNull. Its settings reach both the
 * skin caption and the edit's own text look. The search edit adds an icon sized to its height,
 * fetched through MediaIconURL, and keeps typed text clear of it on view creation and every
 * resize.
 */
#include "host/controls/styled/pro_edit.h"

#include "host/controls/styled/typed_field.h"
#include "rtl/date_time.h"

#include <QLineEdit>

namespace host::controls {

QString MediaIconURL(const QString &path)
{
    const QString server = platform::settings().text(kMediaServerURL);
    if (server.isEmpty())
        return QString();
    // One trailing slash is dropped so the join has a single slash: server "a/" with path "/b"
    // gives "a/b".
    return server.endsWith(u'/') ? server.chopped(1) + path : server + path;
}

// ---- edit -------------------------------------------------------------------------------------

TMvProEdit::TMvProEdit(toolkit::TComponent *AOwner)
    : TSkinFMXEdit(AOwner), textSettings_(std::make_unique<toolkit::TTextSettings>(this))
{
    TSkinMaterial &material = *SelfOwnMaterial();
    CentreSkinParts(material);
    SetTextAlign(toolkit::TTextAlign::Center);
    SetVertTextAlign(toolkit::TTextAlign::Center);
    SetTextPrompt(QStringLiteral("Type something..."));
    material.BackColor()->SetIsFill(true);
    material.SetIsTransparent(false);
    material.DrawCaptionParam()->SetMouseDownEffect(sdeOffset | sdeAlpha);
}

TMvProEdit::~TMvProEdit() = default;

void TMvProEdit::SetMvTypeOfField(TTypeOfField value)
{
    if (value == typeOfField_)
        return;
    typeOfField_ = value;
    // Kinds without an input rule yield no value and keep the current filter and keyboard.
    if (const std::optional<TTypedFieldInput> input = TypedFieldInput(value)) {
        SetFilterChar(input->filterChar);
        SetKeyboardType(input->keyboardType);
    }
}

void TMvProEdit::SetmvProSettings(TMVProSettings *AProSettings)
{
    const TMVProSettings &settings = RequireSettings(AProSettings);
    // Passing the edit as its own text look keeps the typed text in step with the skin's colour,
    // style and alignments.
    ApplyTextGroup(settings, *SelfOwnMaterial()->DrawCaptionParam(), this);
    ApplyBackgroundGroup(settings, *SelfOwnMaterial());
}

void TMvProEdit::SetmvTextSettings(toolkit::TTextSettings *ATextSettings)
{
    ApplyTextSettings(ATextSettings, *SelfOwnMaterial()->DrawCaptionParam());
}

bool TMvProEdit::IsNull() const { return FieldTextIsNull(typeOfField_, Text()); }

double TMvProEdit::GetAsFloat() const { return FieldTextAsFloat(Text()); }

// ---- search edit ------------------------------------------------------------------------------

TMvProSearchEdit::TMvProSearchEdit(toolkit::TComponent *AOwner) : TMvProEdit(AOwner)
{
    auto *icon = new TMvProImage(this);  // owned by the edit's owner list
    SearchIcon = icon;
    icon->SetParent(this);
    icon->SetAlign(toolkit::TAlignLayout::Right);
    // The icon is square, as wide as the edit is high, and Resize keeps it so.
    icon->SetWidth(Height());
    icon->Margins()->SetTop(3);
    icon->Margins()->SetBottom(3);
    icon->Margins()->SetRight(5);
    const QString url = MediaIconURL(kSearchIconPath);
    if (!url.isEmpty())
        icon->mvSetImage(url);
    icon->SelfOwnMaterial()->DrawPicParam()->SetMouseDownEffect(sdeOffset | sdeAlpha);
    SetTextPrompt(QStringLiteral("Search Here ..."));
}

void TMvProSearchEdit::SetmvBarcodeReader(bool value)
{
    barcodeReader_ = value;
    const QString url = MediaIconURL(kBarcodeIconPath);
    // Turning the flag off does not bring back the search icon.
    if (value && SearchIcon && !url.isEmpty())
        SearchIcon->mvSetImage(url);
}

void TMvProSearchEdit::Resize()
{
    // The base resize runs first, so Height() below is the new one.
    TMvProEdit::Resize();
    if (SearchIcon)
        SearchIcon->SetWidth(Height());
    keepTextClearOfIcon();
}

QWidget *TMvProSearchEdit::createView()
{
    QWidget *view = TMvProEdit::createView();
    if (auto *line = qobject_cast<QLineEdit *>(view))
        line->setTextMargins(0, 0, int(Height()) + 5, 0);
    return view;
}

void TMvProSearchEdit::keepTextClearOfIcon()
{
    // Before the view exists there is no line edit and nothing changes; createView sets the margin
    // then.
    if (QLineEdit *line = lineEdit())
        line->setTextMargins(0, 0, int(Height()) + 5, 0);
}

// ---- date edit --------------------------------------------------------------------------------

TMvProDateEdit::TMvProDateEdit(toolkit::TComponent *AOwner) : TSkinFMXDateEdit(AOwner) {}

QString TMvProDateEdit::GetDateStr() const { return rtl::DateTimeToStr(Date()); }

void TMvProDateEdit::SetmvProSettings(TMVProSettings *AProSettings)
{
    const TMVProSettings &settings = RequireSettings(AProSettings);
    ApplyTextGroup(settings, *SelfOwnMaterial()->DrawCaptionParam(), this);
    ApplyBackgroundGroup(settings, *SelfOwnMaterial());
}

} // namespace host::controls
