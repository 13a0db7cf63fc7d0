// The layers as the includes see them. The link checks of the top
// CMakeLists.txt only see libraries; a header included from a library that is
// not linked still compiles wherever the program links both. So the includes
// are checked against the same two rules the links follow:
// - a file includes only headers of the libraries its own library links
//   (DEPS for the layer's pure code, DEPS and UI_DEPS for its ui/), read from
//   each layer's CMakeLists.txt;
// - no folder includes from a folder above it, "above" being the order of the
//   add_subdirectory list of the top CMakeLists.txt;
// and one measuring window's library includes nothing of another's.
#include "common/test_support.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace lunqar::test {
namespace {

struct Quelle {
    QString pfad;  // below src/, e.g. "parallelism/ui/parallel_import.cpp"
    QString text;
};

struct Schichten {
    QStringList reihenfolge;                  // layer folders, lowest first
    QHash<QString, QStringList> verbindungen; // library -> libraries it links
};

QString textVon(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The layer order and each library's links, as the build files state them.
Schichten schichtenLesen(const QString& obersteListe, const QHash<QString, QString>& schichtListen)
{
    Schichten s;
    static const QRegularExpression unterordner(QStringLiteral(R"(add_subdirectory\(src/(\w+)\))"));
    for (auto m = unterordner.globalMatch(obersteListe); m.hasNext();)
        s.reihenfolge << m.next().captured(1);
    static const QRegularExpression aufruf(QStringLiteral(R"(lunqar_library\(\s*(\w+)\s+\S+([^)]*)\))"));
    for (auto it = schichtListen.cbegin(); it != schichtListen.cend(); ++it) {
        const auto m = aufruf.match(it.value());
        if (!m.hasMatch())
            continue;
        const QString lib = m.captured(1);
        QStringList* ziel = nullptr;
        QStringList deps;
        QStringList uiDeps;
        const auto woerter = m.captured(2).split(QRegularExpression(QStringLiteral(R"(\s+)")), Qt::SkipEmptyParts);
        for (const QString& w : woerter) {
            if (w == QLatin1String("DEPS"))
                ziel = &deps;
            else if (w == QLatin1String("UI_DEPS"))
                ziel = &uiDeps;
            else if (ziel && w.startsWith(QLatin1String("lunqar_")))
                *ziel << w;
        }
        s.verbindungen[lib] = deps;
        s.verbindungen[lib + QStringLiteral("_ui")] = QStringList{lib} + uiDeps;
    }
    return s;
}

// "lunqar_parallelism_ui" -> "parallelism/ui", "lunqar_core" -> "core".
QString ordnerVon(QString lib)
{
    lib.remove(0, 7);
    if (lib.endsWith(QLatin1String("_ui")))
        return lib.left(lib.size() - 3) + QStringLiteral("/ui");
    return lib;
}

QString bibliothekVon(const QString& ordner)
{
    return QStringLiteral("lunqar_") + QString(ordner).replace(QStringLiteral("/ui"), QStringLiteral("_ui"));
}

QString schichtVon(const QString& ordner) { return ordner.section(QLatin1Char('/'), 0, 0); }

QSet<QString> erreichbareOrdner(const Schichten& s, const QString& lib)
{
    QSet<QString> gesehen;
    QStringList offen{lib};
    while (!offen.isEmpty()) {
        const QString l = offen.takeLast();
        if (gesehen.contains(l))
            continue;
        gesehen.insert(l);
        offen << s.verbindungen.value(l);
    }
    QSet<QString> ordner;
    for (const QString& l : gesehen)
        ordner.insert(ordnerVon(l));
    return ordner;
}

QStringList verstoesse(const Schichten& s, const QList<Quelle>& quellen)
{
    static const QStringList messfenster{QStringLiteral("straightness/ui"), QStringLiteral("parallelism/ui"),
                                         QStringLiteral("position/ui")};
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"(\w+(?:/ui)?)/[^"/]+")re"),
                                            QRegularExpression::MultilineOption);
    QHash<QString, QSet<QString>> erlaubt;
    QStringList befund;
    for (const Quelle& q : quellen) {
        const QString ordner = q.pfad.section(QLatin1Char('/'), 0, q.pfad.count(QLatin1Char('/')) - 1);
        const QString schicht = schichtVon(ordner);
        const int rang = s.reihenfolge.indexOf(schicht);
        if (rang < 0 || !s.verbindungen.contains(bibliothekVon(schicht)))
            continue; // the program entry sits above every layer and links them all
        if (!erlaubt.contains(ordner))
            erlaubt[ordner] = erreichbareOrdner(s, bibliothekVon(ordner));
        for (auto m = include.globalMatch(q.text); m.hasNext();) {
            const QString ziel = m.next().captured(1);
            const QString zielSchicht = schichtVon(ziel);
            const int zielRang = s.reihenfolge.indexOf(zielSchicht);
            if (zielRang < 0 || ziel == ordner)
                continue; // not one of ours (a Qt module folder), or its own folder
            if (zielRang > rang)
                befund << QStringLiteral("%1 includes from %2, a layer above its own").arg(q.pfad, ziel);
            else if (!erlaubt[ordner].contains(ziel))
                befund << QStringLiteral("%1 includes from %2, which %3 does not link")
                              .arg(q.pfad, ziel, bibliothekVon(ordner));
            if (messfenster.contains(ordner) && messfenster.contains(ziel))
                befund << QStringLiteral("%1 includes another measuring window's %2").arg(q.pfad, ziel);
        }
    }
    return befund;
}

struct Baum {
    Schichten schichten;
    QList<Quelle> quellen;
};

Baum baumLesen()
{
    const QString src = sourcePath(QStringLiteral("src"));
    QHash<QString, QString> listen;
    QList<Quelle> quellen;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("CMakeLists.txt")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        const QString rel = pfad.mid(src.size() + 1);
        if (rel.endsWith(QLatin1String("CMakeLists.txt")))
            listen[rel] = textVon(pfad);
        else
            quellen.append({rel, textVon(pfad)});
    }
    return {schichtenLesen(textVon(sourcePath(QStringLiteral("CMakeLists.txt"))), listen), quellen};
}

TEST(Schichten, IncludesFolgenDenVerbindungenUndDerReihenfolge)
{
    const Baum b = baumLesen();
    ASSERT_GE(b.schichten.reihenfolge.size(), 9) << "the layer order of the top CMakeLists.txt was not found";
    ASSERT_GE(b.schichten.verbindungen.size(), 18) << "the layers' lunqar_library calls were not found";
    ASSERT_GT(b.quellen.size(), 100);
    const QStringList befund = verstoesse(b.schichten, b.quellen);
    EXPECT_TRUE(befund.isEmpty()) << qPrintable(befund.join(QLatin1Char('\n')));
}

// The check must see what a newcomer would plant: a window reaching into
// another window's folder, pure code reaching a layer above, a ui/ file using
// a library its own does not link.
TEST(Schichten, EingepflanzteIncludesWerdenGemeldet)
{
    const Baum b = baumLesen();
    const struct {
        const char* datei;
        const char* include;
        const char* erwartet;
    } faelle[] = {
        {"parallelism/ui/gepflanzt.cpp", "straightness/ui/form_geradheit.h", "another measuring window"},
        {"straightness/gepflanzt.cpp", "statistics/gs_satz.h", "a layer above"},
        {"position/ui/gepflanzt.cpp", "printing/ui/form_druck_info.h", "a layer above"},
        {"position/gepflanzt.cpp", "straightness/g_datei.h", "does not link"},
        {"core/gepflanzt.h", "instruments/serial_port.h", "a layer above"},
    };
    for (const auto& f : faelle) {
        QList<Quelle> quellen = b.quellen;
        quellen.append({QString::fromLatin1(f.datei),
                        QStringLiteral("#pragma once\n#include \"%1\"\n").arg(QString::fromLatin1(f.include))});
        const QStringList befund = verstoesse(b.schichten, quellen);
        bool gefunden = false;
        for (const QString& z : befund)
            gefunden = gefunden || (z.startsWith(QString::fromLatin1(f.datei)) && z.contains(QString::fromLatin1(f.erwartet)));
        EXPECT_TRUE(gefunden) << f.datei << " -> " << f.include << "\n" << qPrintable(befund.join(QLatin1Char('\n')));
    }
}

} // namespace
} // namespace lunqar::test
