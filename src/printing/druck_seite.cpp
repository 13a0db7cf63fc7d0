#include "printing/druck_seite.h"

#include "core/dictionary.h"
#include "core/schriften.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

constexpr double MessDpi = 1200.0;
constexpr double MmProZoll = 25.4;
// Elements are kept within this far outside the sheet: a damaged value must
// not hand the painter coordinates it cannot hold.
constexpr double Rand = 1000.0;

QString standardBeschreibung(int nummer)
{
    switch (nummer) {
    case DruckFehlerNr::Ueberlauf: return DicText(8118);
    case DruckFehlerNr::Index: return DicText(8119);
    case DruckFehlerNr::DivisionDurchNull: return DicText(8120);
    case DruckFehlerNr::Dateizugriff: return DicText(8121);
    case DruckFehlerNr::PfadFehlt: return DicText(8122);
    case DruckFehlerNr::Drucker: return DicText(8123);
    default: return DicText(8124);
    }
}

// A paint device of 1200 dpi for the measures, so they do not depend on the
// screen.
QImage& messGeraet()
{
    static QImage bild = [] {
        QImage b(1, 1, QImage::Format_ARGB32);
        const int dpm = static_cast<int>(std::lround(MessDpi / MmProZoll * 1000.0));
        b.setDotsPerMeterX(dpm);
        b.setDotsPerMeterY(dpm);
        return b;
    }();
    return bild;
}

QFont messSchrift(const DruckSchrift& s)
{
    QFont f = druckFont(s);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

const QFontMetricsF& metrik(const DruckSchrift& s)
{
    // A few sizes in each weight are all a protocol uses. Kept for the
    // process's lifetime and never destroyed: font metrics must not outlive
    // the application object, which static destruction would not respect.
    // Keyed by the CJK faces' order too, which follows the language.
    static auto* cache = new QHash<QPair<QPair<int, bool>, QString>, QFontMetricsF*>;
    const QPair<QPair<int, bool>, QString> key({static_cast<int>(std::lround(s.punkte * 100)), s.fett},
                                               druckCjkSchriften().constFirst());
    auto it = cache->find(key);
    if (it == cache->end())
        it = cache->insert(key, new QFontMetricsF(messSchrift(s), &messGeraet()));
    return **it;
}

bool endlich(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Cuts the segment to the area around the sheet (Liang-Barsky); false when
// nothing of it lies there.
bool beschneiden(QPointF& a, QPointF& b)
{
    const double x0 = -Rand, x1 = SeitenBreite + Rand, y0 = -Rand, y1 = SeitenHoehe + Rand;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - x0, x1 - a.x(), a.y() - y0, y1 - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

bool aufDemBlatt(QPointF p)
{
    return endlich(p) && p.x() > -Rand && p.x() < SeitenBreite + Rand && p.y() > -Rand && p.y() < SeitenHoehe + Rand;
}

// The glyphs of one installed face: which characters it draws, and for each
// glyph the lowest code point it is mapped from, as a PDF reader is told.
class Glyphen {
public:
    explicit Glyphen(const QString& familie)
    {
        const QRawFont roh = QRawFont::fromFont(QFont(familie));
        if (!roh.isValid() || roh.familyName().compare(familie, Qt::CaseInsensitive) != 0)
            return;
        QString alle;
        alle.reserve(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c)
            if (!QChar::isSurrogate(c))
                alle += QChar(static_cast<char16_t>(c));
        const QList<quint32> glyphen = roh.glyphIndexesForString(alle);
        if (glyphen.size() != alle.size())
            return;
        for (qsizetype i = 0; i < alle.size(); ++i) {
            if (glyphen[i] == 0)
                continue;
            zeichen_.insert(alle[i].unicode(), glyphen[i]);
            if (!erstes_.contains(glyphen[i])) // in rising order: the lowest stays
                erstes_.insert(glyphen[i], alle[i].unicode());
        }
    }
    bool hat(char16_t c) const { return zeichen_.contains(c); }
    bool eigen(char16_t c) const
    {
        const auto g = zeichen_.constFind(c);
        return g != zeichen_.cend() && erstes_.value(*g) == c;
    }

private:
    QHash<char16_t, quint32> zeichen_;
    QHash<quint32, char16_t> erstes_;
};

const Glyphen& glyphenVon(const QString& familie)
{
    // Read once per face and process: the map of a CJK face has some
    // twenty thousand entries, and a protocol asks for every character.
    static auto* gelesen = new QHash<QString, Glyphen*>;
    auto it = gelesen->find(familie);
    if (it == gelesen->end())
        it = gelesen->insert(familie, new Glyphen(familie));
    return **it;
}

// The face list for one character: druckFont's, or the same led by the
// face that draws it with a glyph of its own where the CJK face that would
// draw it shares that glyph with a lower code point. The protocol face
// stays the face of every character it has.
QStringList familienFuer(QChar c, const QStringList& familien)
{
    if (c.unicode() < 0x80 || c.isSurrogate() || familien.isEmpty() || glyphenVon(familien[0]).hat(c.unicode()))
        return familien;
    qsizetype erste = 1;
    while (erste < familien.size() && !glyphenVon(familien[erste]).hat(c.unicode()))
        ++erste;
    if (erste == familien.size() || glyphenVon(familien[erste]).eigen(c.unicode()))
        return familien;
    for (qsizetype i = erste + 1; i < familien.size(); ++i)
        if (glyphenVon(familien[i]).eigen(c.unicode()))
            return QStringList{familien[i]} + familien;
    return familien;
}

} // namespace

void druckFehler(int nummer)
{
    throw DruckFehler{nummer, standardBeschreibung(nummer)};
}

void druckFehler(int nummer, const QString& beschreibung)
{
    throw DruckFehler{nummer, beschreibung};
}

QString druckSchriftFamilie()
{
    static const QString familie = [] {
        const QStringList vorhanden = QFontDatabase::families();
        for (const char* name : {"Arial", "Liberation Sans"}) {
            if (vorhanden.contains(QString::fromLatin1(name), Qt::CaseInsensitive))
                return QString::fromLatin1(name);
        }
        // The face the system puts in Arial's place. A name the font database
        // does not know would let the CJK faces behind it (druckFont) become
        // the protocol's face for Latin text too.
        return QFontInfo(QFont(QStringLiteral("Arial"))).family();
    }();
    return familie;
}

QStringList druckCjkSchriften()
{
    return CjkSchriften();
}

QFont druckFont(const DruckSchrift& schrift)
{
    // Behind the protocol face the faces that stand in for it on screen:
    // DejaVu Sans for the signs it lacks, then the CJK faces. WenQuanYi Micro
    // Hei maps some of those signs (℃, ℉, Å, pinyin's ǎ) to an empty outline,
    // which would print a gap.
    QFont f;
    f.setFamilies(QStringList{druckSchriftFamilie()} + ErsatzSchriften(druckSchriftFamilie()));
    f.setPointSizeF(schrift.punkte > 0 ? schrift.punkte : 1.0);
    f.setBold(schrift.fett);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

std::vector<DruckStueck> druckStuecke(const QString& text, const DruckSchrift& schrift)
{
    // Tables are numbers: most texts have no character to look at.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return {};
    const QFont grund = druckFont(schrift);
    const QStringList familien = grund.families();
    std::vector<DruckStueck> stuecke;
    QStringList aktuell = familien;
    QString stueck;
    auto abschliessen = [&] {
        if (stueck.isEmpty())
            return;
        QFont f = grund;
        f.setFamilies(aktuell);
        stuecke.push_back({stueck, f});
        stueck.clear();
    };
    for (const QChar c : text) {
        QStringList fuer = familienFuer(c, familien);
        if (fuer != aktuell) {
            abschliessen();
            aktuell = std::move(fuer);
        }
        stueck += c;
    }
    abschliessen();
    // One piece in the text's own faces needs no pieces; one in other faces
    // (a text of such characters only, a "￥" by itself) does.
    if (stuecke.size() == 1 && aktuell == familien)
        stuecke.clear();
    return stuecke;
}

double druckTextBreiteMm(const QString& text, const DruckSchrift& schrift)
{
    return metrik(schrift).horizontalAdvance(text) / MessDpi * MmProZoll;
}

double druckTextHoeheMm(const DruckSchrift& schrift)
{
    return metrik(schrift).height() / MessDpi * MmProZoll;
}

double druckOberlaengeMm(const DruckSchrift& schrift)
{
    return metrik(schrift).ascent() / MessDpi * MmProZoll;
}

// ---------------------------------------------------------------------------

DruckSeite::DruckSeite(DruckGeraet& geraet)
    : geraet_(geraet)
{
}

void DruckSeite::skala(double x1, double y1, double x2, double y2)
{
    if (!(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2)))
        druckFehler(DruckFehlerNr::Ueberlauf);
    if (x1 == x2 || y1 == y2)
        druckFehler(DruckFehlerNr::DivisionDurchNull);
    sx1_ = x1;
    sy1_ = y1;
    sx2_ = x2;
    sy2_ = y2;
}

double DruckSeite::mmProEinheitX() const
{
    return SeitenBreite / (sx2_ - sx1_);
}

double DruckSeite::mmProEinheitY() const
{
    return SeitenHoehe / (sy2_ - sy1_);
}

QPointF DruckSeite::seitenPunkt(double x, double y) const
{
    return QPointF((x - sx1_) * mmProEinheitX(), (y - sy1_) * mmProEinheitY());
}

double DruckSeite::textBreite(const QString& text) const
{
    return druckTextBreiteMm(text, schrift_) / std::fabs(mmProEinheitX());
}

double DruckSeite::textHoehe(const QString&) const
{
    return druckTextHoeheMm(schrift_) / std::fabs(mmProEinheitY());
}

void DruckSeite::drucke(const QString& text, bool zeilenEnde)
{
    if (!text.isEmpty()) {
        const QPointF p = seitenPunkt(x_, y_);
        if (aufDemBlatt(p))
            geraet_.text(p, text, schrift_, farbe_);
    }
    if (zeilenEnde) {
        x_ = sx1_;
        y_ += textHoehe();
    } else {
        x_ += textBreite(text) * (mmProEinheitX() < 0 ? -1 : 1);
    }
}

DruckStift DruckSeite::stift() const
{
    return stift(farbe_);
}

DruckStift DruckSeite::stift(QRgb farbe) const
{
    DruckStift s;
    s.breiteMm = std::max(1, breite_) * MmProZoll / 600.0;
    // Dashes and dots only on thin lines, as printers draw them.
    s.art = breite_ <= 1 ? art_ : StrichArt::Voll;
    s.farbe = farbe;
    return s;
}

void DruckSeite::linieMm(QPointF a, QPointF b, const DruckStift& s)
{
    if (!endlich(a) || !endlich(b))
        return;
    if (beschneiden(a, b))
        geraet_.linie(a, b, s);
}

void DruckSeite::linie(double x1, double y1, double x2, double y2)
{
    linie(x1, y1, x2, y2, farbe_);
}

void DruckSeite::linie(double x1, double y1, double x2, double y2, QRgb farbe)
{
    linieMm(seitenPunkt(x1, y1), seitenPunkt(x2, y2), stift(farbe));
    x_ = x2;
    y_ = y2;
}

void DruckSeite::linieBis(double x, double y)
{
    linie(x_, y_, x, y);
}

void DruckSeite::pset(double x, double y)
{
    const QPointF p = seitenPunkt(x, y);
    if (aufDemBlatt(p))
        geraet_.punkt(p, stift());
    x_ = x;
    y_ = y;
}

void DruckSeite::kreis(double x, double y, double radius)
{
    kreis(x, y, radius, farbe_);
}

void DruckSeite::kreis(double x, double y, double radius, QRgb farbe)
{
    const QPointF m = seitenPunkt(x, y);
    const double r = std::fabs(radius * mmProEinheitX());
    DruckStift st = stift(farbe);
    if (gefuellt_)
        st.fuellung = fuellFarbe_ | 0xff000000;
    if (aufDemBlatt(m) && std::isfinite(r) && r < Rand)
        geraet_.kreis(m, r, r, st);
    x_ = x;
    y_ = y;
}

void DruckSeite::kreise(const std::vector<QPointF>& punkte, double radius, QRgb farbe)
{
    const double r = std::fabs(radius * mmProEinheitX());
    if (!std::isfinite(r) || r >= Rand)
        return;
    std::vector<QPointF> mitten;
    mitten.reserve(punkte.size());
    for (const QPointF& p : punkte) {
        const QPointF m = seitenPunkt(p.x(), p.y());
        if (aufDemBlatt(m))
            mitten.push_back(m);
    }
    DruckStift st = stift(farbe);
    if (gefuellt_)
        st.fuellung = fuellFarbe_ | 0xff000000;
    if (!mitten.empty())
        geraet_.kreise(mitten, r, r, st);
}

void DruckGeraet::kreise(const std::vector<QPointF>& mitten, double rx, double ry, const DruckStift& stift)
{
    for (const QPointF& m : mitten)
        kreis(m, rx, ry, stift);
}

void DruckSeite::neueSeite()
{
    ++seite_;
    geraet_.neueSeite();
    x_ = sx1_;
    y_ = sy1_;
}

void DruckSeite::ende()
{
    geraet_.ende();
}

void DruckSeite::abbrechen()
{
    geraet_.abbrechen();
}

// ---------------------------------------------------------------------------

void DruckAufzeichnung::begonnen()
{
    if (aktuelleSeite_ == 0)
        aktuelleSeite_ = 1;
    seiten = std::max(seiten, aktuelleSeite_);
}

void DruckAufzeichnung::neueSeite()
{
    aktuelleSeite_ = std::max(aktuelleSeite_, 1) + 1;
    seiten = aktuelleSeite_;
}

void DruckAufzeichnung::linie(QPointF a, QPointF b, const DruckStift& stift)
{
    begonnen();
    elemente.push_back({Art::Linie, aktuelleSeite_, a, b, stift, {}, {}});
}

void DruckAufzeichnung::punkt(QPointF p, const DruckStift& stift)
{
    begonnen();
    elemente.push_back({Art::Punkt, aktuelleSeite_, p, p, stift, {}, {}});
}

void DruckAufzeichnung::kreis(QPointF mitte, double rx, double ry, const DruckStift& stift)
{
    begonnen();
    elemente.push_back({Art::Kreis, aktuelleSeite_, mitte, QPointF(rx, ry), stift, {}, {}});
}

void DruckAufzeichnung::text(QPointF obenLinks, const QString& t, const DruckSchrift& schrift, QRgb farbe)
{
    begonnen();
    DruckStift s;
    s.farbe = farbe;
    elemente.push_back({Art::Text, aktuelleSeite_, obenLinks, obenLinks, s, t, schrift});
}

std::vector<const DruckAufzeichnung::Element*> DruckAufzeichnung::texte(int seite) const
{
    std::vector<const Element*> out;
    for (const Element& e : elemente)
        if (e.art == Art::Text && e.seite == seite)
            out.push_back(&e);
    return out;
}

} // namespace lunqar
