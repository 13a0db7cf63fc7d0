// Every settings dialog in the user's language: every caption comes from the
// dictionary, and every label's colon is the one its language writes
// (French with a no-break space before it, Chinese and Japanese the
// full-width "：").
#include "einstellungs_fixture.h"

#include "core/app_state.h"
#include "common/beschriftung.h"
#include "common/test_support.h"
#include "core/dictionary.h"
#include "settings/ui/form_options_g.h"
#include "settings/ui/form_options_h.h"
#include "settings/ui/form_options_o.h"
#include "settings/ui/form_options_p.h"
#include "settings/ui/form_options_t.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QMap>
#include <QRegularExpression>
#include <functional>
#include <memory>
#include <vector>

namespace lunqar::test {
namespace {

enum Sprache { Fr = 2, Zh = 6, Ja = 7 };

struct Dialog {
    const char* name;
    int art;
    std::function<std::unique_ptr<ui::EinstellungsDialog>()> bauen;
};

class EinstellungenSprachen : public EinstellungsTest {
protected:
    void TearDown() override
    {
        if (!DicOffen())
            DicOeffnen(binPath(QStringLiteral("lunqar.db")));
        EinstellungsTest::TearDown();
    }
    const std::vector<Dialog> dialoge_ = {
        {"device", MessArt::Geradheit, [] { return std::make_unique<ui::FormOptionsH>(); }},
        {"straightness", MessArt::Geradheit, [] { return std::make_unique<ui::FormOptionsG>(); }},
        {"parallelism", MessArt::Parallelitaet, [] { return std::make_unique<ui::FormOptionsP>(); }},
        {"squareness", MessArt::Rechtwinkligkeit, [] { return std::make_unique<ui::FormOptionsP>(); }},
        {"position", MessArt::Position, [] { return std::make_unique<ui::FormOptionsO>(); }},
        {"remote control", MessArt::Tcp, [] { return std::make_unique<ui::FormOptionsT>(); }},
    };
};

// Without the dictionary every text it gives reads "[#n]": a caption or
// tooltip with a word but without that mark was typed into the code.
TEST_F(EinstellungenSprachen, KeinTextAusserhalbDesWoerterbuchs)
{
    standardBaum();
    DicSchliessen();
    // Units and letters that read alike in every language.
    const QStringList gleichUeberall = {QStringLiteral("[mm]"), QStringLiteral("XY"), QStringLiteral("CW"),
                                        QStringLiteral("CCW")};
    static const QRegularExpression wort(QStringLiteral("\\p{L}{2}"));
    QStringList befunde;
    for (const Dialog& d : dialoge_) {
        app().AktMessArt = d.art;
        const auto dialog = d.bauen();
        const QMap<QString, QString> t = fensterTexte(dialog.get());
        for (auto it = t.begin(); it != t.end(); ++it)
            if (it.value().contains(wort) && !it.value().contains(QStringLiteral("[#"))
                && !gleichUeberall.contains(it.value()))
                befunde << QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(d.name), it.key(), it.value());
    }
    EXPECT_TRUE(befunde.isEmpty()) << qPrintable(befunde.join(QLatin1Char('\n')));
}

TEST_F(EinstellungenSprachen, JederDoppelpunktWieInDerSprache)
{
    standardBaum();
    QStringList befunde;
    for (const int sprache : {Fr, Zh, Ja}) {
        DicSprache(sprache);
        for (const Dialog& d : dialoge_) {
            app().AktMessArt = d.art;
            const auto dialog = d.bauen();
            const QMap<QString, QString> t = fensterTexte(dialog.get());
            for (auto it = t.begin(); it != t.end(); ++it) {
                const QString s = it.value().trimmed();
                if (!s.endsWith(QLatin1Char(':')))
                    continue;
                const QString wo = QStringLiteral("%1 %2 %3 \"%4\"").arg(DicSpalte(sprache), QString::fromLatin1(d.name),
                                                                        it.key(), it.value());
                if (sprache == Fr && !s.endsWith(QStringLiteral("\u00a0:")))
                    befunde << wo + QStringLiteral(": without the no-break space before its colon");
                if (sprache != Fr)
                    befunde << wo + QStringLiteral(": ASCII colon");
            }
        }
    }
    EXPECT_TRUE(befunde.isEmpty()) << qPrintable(befunde.join(QLatin1Char('\n')));
}

// The distance meter's frame carries the distance meter's title in both
// dialogs that hold it, not the receiver's of the frame beside it.
TEST_F(EinstellungenSprachen, DerRahmenDesDistanzmessersHeisstNachIhm)
{
    standardBaum();
    for (int sprache = 0; sprache < 8; ++sprache) {
        DicSprache(sprache);
        for (const Dialog& d : dialoge_) {
            const QString name = QString::fromLatin1(d.name);
            if (name != QLatin1String("device") && name != QLatin1String("position"))
                continue;
            app().AktMessArt = d.art;
            const auto dialog = d.bauen();
            const auto* rahmen = dialog->findChild<QGroupBox*>(QStringLiteral("FrmDisto"));
            ASSERT_TRUE(rahmen) << d.name;
            EXPECT_EQ(rahmen->title(), DicText(2239)) << d.name << " " << qPrintable(DicSpalte(sprache));
        }
    }
    DicSprache(0);
}

// Every tab of every dialog shows its caption whole, in every language: the
// bar needs no scroll buttons, each tab is as wide as its caption, and the
// bar, the tab widget and the buttons lie within the dialog.
TEST_F(EinstellungenSprachen, JederReiterGanzInJederSprache)
{
    standardBaum();
    QStringList befunde;
    for (int sprache = 0; sprache < 8; ++sprache) {
        DicSprache(sprache);
        for (const Dialog& d : dialoge_) {
            app().AktMessArt = d.art;
            const auto dialog = d.bauen();
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            const QString wo = QStringLiteral("%1 %2").arg(DicSpalte(sprache), QString::fromLatin1(d.name));
            const QTabBar* leiste = dialog->tabs()->tabBar();
            for (const QToolButton* k : leiste->findChildren<QToolButton*>())
                if (k->isVisible())
                    befunde << wo + QStringLiteral(": the tabs scroll");
            const QRect innen = leiste->rect();
            for (int i = 0; i < leiste->count(); ++i) {
                const QRect r = leiste->tabRect(i);
                if (!innen.contains(r))
                    befunde << wo + QStringLiteral(": tab \"%1\" past the bar").arg(leiste->tabText(i));
                if (r.width() < leiste->fontMetrics().horizontalAdvance(leiste->tabText(i)))
                    befunde << wo + QStringLiteral(": tab \"%1\" narrower than its caption").arg(leiste->tabText(i));
            }
            const QRect dialogRect = dialog->rect();
            if (!dialogRect.contains(dialog->tabs()->geometry()))
                befunde << wo + QStringLiteral(": the tab widget past the dialog");
            for (int b : {ui::EinstellungsDialog::Uebernehmen, ui::EinstellungsDialog::Abbrechen,
                          ui::EinstellungsDialog::Ok})
                if (!dialogRect.contains(dialog->befehl(b)->geometry()))
                    befunde << wo + QStringLiteral(": button %1 past the dialog").arg(b);
        }
    }
    DicSprache(0);
    EXPECT_TRUE(befunde.isEmpty()) << qPrintable(befunde.join(QLatin1Char('\n')));
}

} // namespace
} // namespace lunqar::test
