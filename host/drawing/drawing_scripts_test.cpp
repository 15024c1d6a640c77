// Scripts of both languages draw: the colour object "mvAlphaColor" of a
// prepared scripter, its hexadecimal parser, and a paint box made and filled
// by the script, read back through a bitmap.

#include "host/app/testsupport/script_host_fixture.h"

#include "languages/app_scripter.h"

#include <memory>

namespace {

class DrawingScripts : public hosttest::ScriptHostTest {
protected:
    QString run(TScriptLanguage language, const char *source)
    {
        scripter = std::make_unique<KSTScripter>(language);
        app().PrepareScripter(*scripter, nullptr, QString());
        return scriptResult(*scripter, QString::fromUtf8(source));
    }
    std::unique_ptr<KSTScripter> scripter;
};

TEST_F(DrawingScripts, ScriptsFillAPaintBoxWithNamedAndParsedColours)
{
    EXPECT_EQ(run(slPascal, R"(
var
  pb: TmvPaintBox;
  bmp: TBitmap;
begin
  pb := TmvPaintBox.Create(nil);
  pb.Width := 40;
  pb.Height := 30;
  bmp := TBitmap.Create(1, 1);
  pb.SaveToBitmap(bmp);
  Result := IntToHex(bmp.Pixel(5, 5), 8);
  pb.FillColor(mvAlphaColor.mvHexToColor('#336699'));
  pb.SaveToBitmap(bmp);
  Result := Result + ' ' + IntToHex(bmp.Pixel(5, 5), 8) + ' ' + IntToHex(mvAlphaColor.clAliceblue, 8);
  bmp.Free;
  pb.Free;
end;)"),
              QStringLiteral("FFFFFFFF FF336699 FFF0F8FF"));
    EXPECT_EQ(run(slKestrel, R"(
var
  pb: TmvPaintBox;
  bmp: TBitmap;
{
  pb = TmvPaintBox.Create(nil);
  pb.Width = 40;
  pb.Height = 30;
  pb.FillColor(mvAlphaColor.clCream);
  bmp = TBitmap.Create(1, 1);
  pb.SaveToBitmap(bmp);
  Result = IntToHex(bmp.Pixel(5, 5), 8) + ' ' + IntToHex(mvAlphaColor.clNull, 8);
  bmp.Free;
  pb.Free;
})"),
              QStringLiteral("FFF0FBFF 00000000"));
}

} // namespace
