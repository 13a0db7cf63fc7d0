// The pictures of the documentation taken with the set-up of the settings tests
// (`make screenshot`); not a test.
#include "bildordner.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/ui/widget_messages.h"
#include "core/ui/schriftwahl.h"
#include "settings/dialog_t_fixture.h"
#include "settings/ui/form_options_h.h"
#include "settings/ui/form_options_o.h"

#include <QDir>
#include <QMessageBox>
#include <QTabWidget>
#include <memory>

namespace lunqar::test {
namespace {

// The picture of the documentation (make screenshot): the instrument tab.
TEST_F(TDialog, Bildschirmfoto)
{
    lunqar::test::bildSpracheAnwenden();
    FormOptionsT d;
    zeigen(d);
    QTest::qWait(300);
    const QString ordner = lunqar::test::bildOrdner();
    ASSERT_TRUE(QDir().mkpath(ordner));
    ASSERT_TRUE(d.grab().save(ordner + QStringLiteral("/settings-remote.png")));
}

// The device and position settings in French and Japanese on the design
// screen (1280 x 1024): the tabs whose captions are longest in those
// languages (hardware; general texts and distance meter).
TEST_F(TDialog, SprachBilder)
{
    standardBaum();
    app().ScaleX = app().ScaleY = 1.5;
    const QString ordner = lunqar::test::bildOrdner();
    ASSERT_TRUE(QDir().mkpath(ordner));
    for (const auto& [sprache, k] : {std::pair{2, "fr"}, std::pair{7, "ja"}}) {
        DicSprache(sprache);
        ui::SchriftenFestlegen();
        const std::pair<std::function<std::unique_ptr<EinstellungsDialog>()>, const char*> dialoge[] = {
            {[] { return std::make_unique<ui::FormOptionsH>(); }, "devices"},
            {[] { return std::make_unique<ui::FormOptionsO>(); }, "position"}};
        for (const auto& [bauen, name] : dialoge) {
            const auto d = bauen();
            d->show();
            const std::pair<const char*, const char*> seiten[] = {
                {"TabHardware", "hardware"}, {"TabAllgemein", "general"}, {"TabDisto", "disto"}};
            for (const auto& [seite, datei] : seiten) {
                const int i = d->tabs()->indexOf(d->seite(QString::fromLatin1(seite)));
                // The device settings' general tab is the straightness dialog's.
                if (i < 0 || (QLatin1String(name) == QLatin1String("devices") && i == 0))
                    continue;
                d->tabs()->setCurrentIndex(i);
                QTest::qWait(200);
                ASSERT_TRUE(d->grab().save(ordner + QStringLiteral("/settings-%1-%2-%3.png")
                                                        .arg(QLatin1String(name), QLatin1String(datei),
                                                             QLatin1String(k))));
            }
        }
    }
}

// The titles of the remote-control and the general settings, each its own
// kind's, in German, English and Japanese (docs/lang/<code>/).
TEST_F(TDialog, TitelBilder)
{
    standardBaum();
    setzen("LunqarInfo", "PfadMessFile", "/home/techniker/Messungen/");
    for (const int sprache : {0, 1, 7}) {
        DicSprache(sprache);
        ui::SchriftenFestlegen();
        const QString ordner = lunqar::test::bildOrdner() + QStringLiteral("/lang/") + sprachKuerzel(sprache);
        ASSERT_TRUE(QDir().mkpath(ordner));
        ASSERT_TRUE(mitTitelleiste(new FormOptionsT).save(ordner + QStringLiteral("/settings-remote-title.png")));
        auto* allgemein = new ui::FormOptionsH;
        allgemein->tabs()->setCurrentIndex(allgemein->tabs()->indexOf(allgemein->seite(QStringLiteral("TabHardware"))));
        ASSERT_TRUE(mitTitelleiste(allgemein).save(ordner + QStringLiteral("/settings-general-title.png")));
    }
}

// The box of a settings save that failed, another program holding the
// lock, in German, English and Japanese (docs/lang/<code>/).
TEST_F(TDialog, NichtGespeichertBilder)
{
    for (const int sprache : {0, 1, 7}) {
        DicSprache(sprache);
        ui::SchriftenFestlegen();
        const QString ordner = lunqar::test::bildOrdner() + QStringLiteral("/lang/") + sprachKuerzel(sprache);
        ASSERT_TRUE(QDir().mkpath(ordner));
        QMessageBox box;
        ui::WidgetMessages::boxEinrichten(box,
                                          DicText(8701) + QStringLiteral("\r\n\r\n") + DicFormat(8702, {QStringLiteral("2")})
                                              + QStringLiteral("\r\n/home/techniker/.config/lunqar/lunqar.ini.lock"),
                                          MsgStil::Exclamation, DicText(8700));
        box.show();
        QTest::qWait(200);
        ASSERT_TRUE(box.grab().save(ordner + QStringLiteral("/settings-not-saved.png")));
    }
}

} // namespace
} // namespace lunqar::test
