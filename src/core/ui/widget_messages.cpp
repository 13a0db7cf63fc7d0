#include "core/ui/widget_messages.h"

#include "core/dictionary.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QtMath>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBoundaryFinder>
#include <QStyleOptionComboBox>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace lunqar::ui {

namespace {

// The buttons' wording is ours in every language: Qt's catalogues do not
// cover each language alike (Swedish has only an older one), and a box whose
// text is French should not answer "Yes" or "Cancel".
void knopfTexteSetzen(QMessageBox& box)
{
    const std::pair<QMessageBox::StandardButton, int> knoepfe[] = {
        {QMessageBox::Yes, DicNr(8500)},   {QMessageBox::No, DicNr(8501)},
        {QMessageBox::Ok, DicNr(8502)},    {QMessageBox::Cancel, DicNr(8503)},
        {QMessageBox::Retry, DicNr(8504)}, {QMessageBox::Ignore, DicNr(8505)}};
    for (const auto& [knopf, nr] : knoepfe) {
        QAbstractButton* b = box.button(knopf);
        const QString t = DicText(nr);
        // A dictionary without the number leaves Qt's own wording.
        if (b && t != QStringLiteral("[#%1]").arg(nr))
            b->setText(t);
    }
}

// The list of the file dialog in the dialogue language. Qt's file model
// writes dates and sizes in the system's formats ("14 Dec 2024"), and takes
// the type of a file from its extension or its first bytes: "*.P" is Pascal
// source to it, a measurement file "unknown" or an image. Here dates and
// sizes take the formats of Qt's default locale, the dialogue language's
// (core/ui/sprache.h), and a measurement file is of its kind, as the
// dialogs' filters name it.
class DateiListe : public QIdentityProxyModel {
public:
    QVariant data(const QModelIndex& index, int rolle) const override
    {
        const auto* dateien = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (rolle != Qt::DisplayRole || !dateien)
            return QIdentityProxyModel::data(index, rolle);
        const QModelIndex quelle = mapToSource(index);
        switch (index.column()) {
        case 1:
            if (!dateien->isDir(quelle))
                return QLocale().formattedDataSize(dateien->size(quelle));
            break;
        case 2:
            if (!dateien->isDir(quelle)) {
                const QString art = messArt(dateien->fileName(quelle.siblingAtColumn(0)));
                if (!art.isEmpty())
                    return art;
            }
            break;
        case 3: return QLocale().toString(dateien->lastModified(quelle), QLocale::ShortFormat);
        default: break;
        }
        return QIdentityProxyModel::data(index, rolle);
    }

private:
    // The kind of a measurement file by its extension (exact case, as the
    // open and save commands take it); empty for any other file.
    static QString messArt(const QString& name)
    {
        const std::pair<QChar, int> arten[] = {{QLatin1Char('G'), DicNr(501)}, {QLatin1Char('P'), DicNr(502)},
                                               {QLatin1Char('R'), DicNr(503)}, {QLatin1Char('O'), DicNr(505)},
                                               {QLatin1Char('S'), DicNr(506)}};
        if (name.size() < 2 || name.at(name.size() - 2) != QLatin1Char('.'))
            return {};
        for (const auto& [endung, nr] : arten)
            if (name.back() == endung)
                return DicText(nr);
        return {};
    }
};

// What the "Look in" box lacks to show its folder whole: Qt's box cuts the
// path in the middle where its field, less the icon and a margin, is too
// narrow.
int ordnerFehlt(const QComboBox& ordner)
{
    QStyleOptionComboBox opt;
    opt.initFrom(&ordner);
    opt.editable = ordner.isEditable();
    opt.frame = ordner.hasFrame();
    opt.subControls = QStyle::SC_All;
    const QRect feld = ordner.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &ordner);
    int braucht = 0;
    for (int i = 0; i < ordner.count(); ++i)
        braucht = std::max(braucht, ordner.fontMetrics().horizontalAdvance(ordner.itemText(i)));
    return std::max(0, braucht + ordner.iconSize().width() + 6 - feld.width());
}

// Qt opens its file dialog at some 620 pixels: the list's last column (the
// date), the side list's places ("Ordinateur", "コンピューター") and a
// measurement folder in "Look in" were cut in most languages. Each time the
// list has the widths of what it shows, the dialog grows by what its columns
// lack beside the vertical scroll bar (a longer list brings one, which
// would take its room from the date), by what its places lack, and by what
// its folder lacks, within the screen.
void breitGenug(QFileDialog& dlg, QTreeView& liste)
{
    auto* orte = dlg.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* teiler = dlg.findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* ordner = dlg.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    if (!orte || !teiler || teiler->count() != 2 || !ordner)
        return;
    const int rollbalken = liste.verticalScrollBar()->isVisible()
                               ? 0
                               : liste.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &liste);
    const int spalten = std::max(0, liste.header()->length() + rollbalken - liste.viewport()->width());
    const int ortBreite = orte->sizeHintForColumn(0) + orte->width() - orte->viewport()->width();
    const int plaetze = std::max(0, ortBreite - orte->width());
    const int pfad = ordnerFehlt(*ordner);
    const QScreen* bildschirm = dlg.screen();
    const int frei = bildschirm ? bildschirm->availableGeometry().width() - dlg.frameGeometry().width() : 0;
    const int mehr = std::min(std::max(spalten + plaetze, pfad), std::max(0, frei));
    if (mehr <= 0)
        return;
    QList<int> teile = teiler->sizes();
    const int fuerOrte = std::min(plaetze, mehr);
    teile[0] += fuerOrte;
    teile[1] += mehr - fuerOrte;
    dlg.resize(dlg.width() + mehr, dlg.height());
    teiler->setSizes(teile);
    // Grown to the right: moved back onto the screen where it leaves it.
    if (bildschirm) {
        const QRect rahmen = dlg.frameGeometry();
        const int rechts = bildschirm->availableGeometry().right();
        if (rahmen.right() > rechts)
            dlg.move(dlg.x() - (rahmen.right() - rechts), dlg.y());
    }
}

// The heads' menu shows or hides a column. Qt writes its entry as "Show "
// and the column's name, which reads "Afficher Taille" or "显示 大小": the
// dictionary's pattern puts the name where the language wants it.
void spaltenMenueBeschriften(QTreeView& liste)
{
    const QList<QAction*> eintraege = liste.header()->actions();
    const QAbstractItemModel* m = liste.model();
    for (int i = 0; m && i < eintraege.size() && i + 1 < m->columnCount(); ++i)
        eintraege[i]->setText(DicFormat(8519, {m->headerData(i + 1, Qt::Horizontal).toString()}));
}

// Qt writes those entries again at each language change it delivers to the
// dialog (a change made just before the dialog opened arrives after it):
// they are written in the dictionary's pattern once more after Qt.
class SpaltenMenue : public QObject {
public:
    SpaltenMenue(QFileDialog& dlg, QTreeView& liste) : QObject(&dlg), liste_(liste)
    {
        spaltenMenueBeschriften(liste_);
        dlg.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::LanguageChange)
            QMetaObject::invokeMethod(this, [this] { spaltenMenueBeschriften(liste_); }, Qt::QueuedConnection);
        return false;
    }

private:
    QTreeView& liste_;
};

// The text as the box shows it: each run of more than 1000 characters
// without a blank cut in its middle.
QString lauflaengeBegrenzt(const QString& text)
{
    constexpr qsizetype laengster = 1000;
    constexpr qsizetype rand = 480;
    static const QRegularExpression lauf(QStringLiteral("\\S{%1,}").arg(laengster + 1));
    QString ergebnis;
    qsizetype bis = 0;
    for (const QRegularExpressionMatch& m : lauf.globalMatch(text)) {
        ergebnis += text.mid(bis, m.capturedStart() - bis);
        const QString w = m.captured();
        // Never between the two halves of a character outside the BMP.
        const qsizetype vorn = w.at(rand - 1).isHighSurrogate() ? rand - 1 : rand;
        const qsizetype hinten = w.at(w.size() - rand).isLowSurrogate() ? rand - 1 : rand;
        ergebnis += w.left(vorn) + QChar(0x2026) + w.right(hinten);
        bis = m.capturedEnd();
    }
    return bis == 0 ? text : ergebnis + text.mid(bis);
}

// A character of Chinese or Japanese script, or one of their full-width
// marks: a line may break between any two of them.
bool ostasiatischesZeichen(QChar c)
{
    const QChar::Script s = c.script();
    if (s == QChar::Script_Han || s == QChar::Script_Hiragana || s == QChar::Script_Katakana)
        return true;
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x303F) || (u >= 0x30FC && u <= 0x30FE) || (u >= 0xFF01 && u <= 0xFF65);
}

// Chinese and Japanese break a line between any two characters, so a
// paragraph could end with one or two of them alone on its last line (a
// long path before a short cause left "す" by itself). Its last four are
// held together with word joiners, which show nothing.
QString schlussZusammen(const QString& text)
{
    constexpr int zusammen = 4;
    QStringList zeilen = text.split(QLatin1Char('\n'));
    for (QString& z : zeilen) {
        const qsizetype ende = z.endsWith(QLatin1Char('\r')) ? z.size() - 1 : z.size();
        qsizetype anfang = ende;
        while (anfang > 0 && ende - anfang < zusammen && ostasiatischesZeichen(z.at(anfang - 1)))
            --anfang;
        if (ende - anfang < 2)
            continue;
        QString schluss;
        for (qsizetype i = anfang; i < ende; ++i) {
            if (i > anfang)
                schluss += QChar(0x2060);
            schluss += z.at(i);
        }
        z = z.left(anfang) + schluss + z.mid(ende);
    }
    return zeilen.join(QLatin1Char('\n'));
}

constexpr QChar NullBreitesLeer(0x200B);
constexpr QChar WortVerbinder(0x2060);

// A piece wider than the line, with a break opportunity between any two of
// its characters (never inside one, nor beside a word joiner that holds a
// sentence's end together).
QString ueberallBrechbar(const QString& stueck)
{
    QString ergebnis;
    QTextBoundaryFinder zeichen(QTextBoundaryFinder::Grapheme, stueck);
    qsizetype anfang = 0;
    for (qsizetype p = zeichen.toNextBoundary(); p > 0; p = zeichen.toNextBoundary()) {
        ergebnis += stueck.mid(anfang, p - anfang);
        if (p < stueck.size() && stueck.at(p - 1) != WortVerbinder && stueck.at(p) != WortVerbinder)
            ergebnis += NullBreitesLeer;
        anfang = p;
    }
    return ergebnis;
}

// A piece the line-breaking rules keep whole that is wider than `breite`:
// a break opportunity after each folder of a path, and where what lies
// between two of them is still wider, between any two characters.
QString brechbar(const QString& stueck, const QFontMetricsF& fm, int breite)
{
    QString ergebnis;
    qsizetype anfang = 0;
    const auto teil = [&](qsizetype bis) {
        const QString t = stueck.mid(anfang, bis - anfang);
        ergebnis += fm.horizontalAdvance(t) > breite ? ueberallBrechbar(t) : t;
        anfang = bis;
    };
    for (qsizetype i = 0; i + 1 < stueck.size(); ++i) {
        const QChar c = stueck.at(i);
        if ((c == QLatin1Char('/') || c == QLatin1Char('\\')) && stueck.at(i + 1) != WortVerbinder) {
            teil(i + 1);
            ergebnis += NullBreitesLeer;
        }
    }
    teil(stueck.size());
    return ergebnis;
}

// The text with break opportunities in every piece the line-breaking rules
// keep whole and that is wider than `breite`: a word wrap breaks a line only
// where those rules let it, and cut a long path or file name at the box's
// edge. Zero-width spaces show nothing.
QString umbruchErlaubt(const QString& text, const QFontMetricsF& fm, int breite)
{
    QString ergebnis;
    QTextBoundaryFinder zeilen(QTextBoundaryFinder::Line, text);
    qsizetype anfang = 0;
    for (qsizetype p = zeilen.toNextBoundary(); p > 0; p = zeilen.toNextBoundary()) {
        const QString stueck = text.mid(anfang, p - anfang);
        ergebnis += fm.horizontalAdvance(stueck.trimmed()) > breite ? brechbar(stueck, fm, breite) : stueck;
        anfang = p;
    }
    return ergebnis + text.mid(anfang);
}

// The width of a box's lines, our own: at most about 60 average characters
// of the type, a width that reads well, and at most two fifths of the screen,
// so that the box with its icon, margins and buttons stays well within it; a
// text whose lines are all shorter keeps their width.
int textBreite(const QMessageBox& box, const QString& text, const QFontMetricsF& fm)
{
    const QScreen* bildschirm = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int schirm = bildschirm ? bildschirm->availableGeometry().width() : 1024;
    const int hoechstens = std::max(100, std::min(qCeil(fm.averageCharWidth() * 60), schirm * 2 / 5));
    qreal laengste = 0;
    for (const QString& zeile : text.split(QLatin1Char('\n')))
        laengste = std::max(laengste, fm.horizontalAdvance(QString(zeile).remove(QLatin1Char('\r'))));
    return std::min(hoechstens, qCeil(laengste) + 1);
}

// The box shows its text in a label of ours, of the width we give it, where
// Qt's own label stood: found as the one showing the box's text, hidden and
// its place in the box's grid taken. The box keeps its text, so that what
// it copies and what it reads out to the screen reader hold it. Where no
// such label is found, the box shows its text as Qt lays it out.
void eigenesTextLabel(QMessageBox& box, const QString& text, int breite)
{
    auto* gitter = qobject_cast<QGridLayout*>(box.layout());
    if (QLabel* schon = WidgetMessages::textLabel(box)) {
        schon->setText(text);
        schon->setMinimumWidth(breite);
        schon->setMaximumWidth(breite);
        return;
    }
    QLabel* qt = nullptr;
    for (QLabel* l : box.findChildren<QLabel*>())
        if (!text.isEmpty() && l->text() == box.text() && l->pixmap().isNull())
            qt = l;
    const int index = gitter && qt ? gitter->indexOf(qt) : -1;
    if (index < 0)
        return;
    int zeile = 0;
    int spalte = 0;
    int zeilen = 0;
    int spalten = 0;
    gitter->getItemPosition(index, &zeile, &spalte, &zeilen, &spalten);
    auto* eigen = new QLabel(text, &box);
    eigen->setObjectName(QLatin1String(WidgetMessages::TextLabelName));
    eigen->setTextFormat(Qt::PlainText);
    eigen->setWordWrap(true);
    eigen->setAlignment(qt->alignment());
    eigen->setTextInteractionFlags(qt->textInteractionFlags());
    eigen->setMinimumWidth(breite);
    eigen->setMaximumWidth(breite);
    qt->hide();
    gitter->addWidget(eigen, zeile, spalte, zeilen, spalten);
}

// What is copied of a box's text, without the marks that only steer its
// line breaks.
QString ohneUmbruchZeichen(QString text)
{
    return text.remove(NullBreitesLeer).remove(WortVerbinder);
}

} // namespace

void WidgetMessages::boxEinrichten(QMessageBox& box, const QString& text, int stil, const QString& titel)
{
    const int knoepfe = stil & 7;
    const int symbol = stil & 0x70;
    box.setWindowTitle(titel);
    switch (symbol) {
    case MsgStil::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgStil::Question: box.setIcon(QMessageBox::Question); break;
    case MsgStil::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgStil::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon);
    }
    const QString gezeigt = schlussZusammen(lauflaengeBegrenzt(text));
    const QFontMetricsF fm(box.font());
    const int breite = textBreite(box, gezeigt, fm);
    box.setText(umbruchErlaubt(gezeigt, fm, breite));
    eigenesTextLabel(box, box.text(), breite);
    // What is copied of the text (it can be selected) loses the marks
    // again, so a path pasted elsewhere names the file.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &box, [] {
        QClipboard* ablage = QGuiApplication::clipboard();
        const QString kopie = ablage->text();
        if (kopie.contains(NullBreitesLeer) || kopie.contains(WortVerbinder))
            ablage->setText(ohneUmbruchZeichen(kopie));
    });
    switch (knoepfe) {
    case MsgStil::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MsgStil::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MsgStil::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
    }
    knopfTexteSetzen(box);
    // 256 and 512 make the second or third button the default, so that a
    // question that would throw data away is answered No by Enter.
    const int zweiter = (stil & 0x300) == 256 ? 1 : (stil & 0x300) == 512 ? 2 : 0;
    if (zweiter > 0) {
        const QMessageBox::StandardButton folge[3][3] = {
            {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::NoButton},
            {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
            {QMessageBox::Yes, QMessageBox::No, QMessageBox::NoButton}};
        const int satz = knoepfe == MsgStil::OkCancel ? 0 : knoepfe == MsgStil::YesNoCancel ? 1 : 2;
        if (QAbstractButton* b = box.button(folge[satz][zweiter]))
            box.setDefaultButton(qobject_cast<QPushButton*>(b));
    }
    // The title bar: the title in its bold type of about 10 points, beside
    // the window's icon and its buttons. The box sizes itself from its
    // layout when shown, so the room goes in as an empty row of that width.
    QFont leiste = QApplication::font();
    leiste.setPointSizeF(10.0);
    leiste.setBold(true);
    const int titelBreite = QFontMetrics(leiste).horizontalAdvance(titel) + 120;
    if (auto* gitter = qobject_cast<QGridLayout*>(box.layout()))
        gitter->addItem(new QSpacerItem(titelBreite, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), gitter->rowCount(),
                        0, 1, gitter->columnCount());
}

QLabel* WidgetMessages::textLabel(const QMessageBox& box)
{
    return box.findChild<QLabel*>(QLatin1String(TextLabelName), Qt::FindDirectChildrenOnly);
}

int WidgetMessages::msgBox(const QString& text, int stil, const QString& titel)
{
    const int knoepfe = stil & 7;
    const int symbol = stil & 0x70;
    if (symbol == MsgStil::Exclamation && knoepfe == MsgStil::OkOnly)
        beep();
    QMessageBox box(QApplication::activeWindow());
    boxEinrichten(box, text, stil, titel);
    const int r = box.exec();
    switch (r) {
    case QMessageBox::Yes: return MsgAntwort::Yes;
    case QMessageBox::No: return MsgAntwort::No;
    case QMessageBox::Cancel: return MsgAntwort::Cancel;
    case QMessageBox::Ok: return MsgAntwort::Ok;
    default:
        // Closed with Escape or the title bar: the box's way out.
        if (knoepfe == MsgStil::OkOnly)
            return MsgAntwort::Ok;
        if (knoepfe == MsgStil::YesNo)
            return MsgAntwort::No;
        return MsgAntwort::Cancel;
    }
}

void WidgetMessages::beep()
{
    QApplication::beep();
}

QStringList qtFilter(const QString& filter)
{
    if (!filter.contains('|'))
        return filter.isEmpty() ? QStringList{} : QStringList{filter};
    QStringList teile = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < teile.size(); i += 2) {
        QString name = teile[i];
        const QString muster = teile[i + 1];
        // Qt takes the patterns from the parentheses of the name.
        const int klammer = name.lastIndexOf('(');
        if (klammer >= 0)
            name = name.left(klammer).trimmed();
        out << QStringLiteral("%1 (%2)").arg(name, muster);
    }
    return out;
}

std::optional<QString> WidgetMessages::dateiDialog(const DateiDialogAnfrage& anfrage)
{
    QFileDialog dlg(QApplication::activeWindow(), anfrage.titel, anfrage.ordner);
    // Qt's own dialog, never the desktop's: that one speaks the system's
    // language, not the dialogue language.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    auto* liste = new DateiListe;
    dlg.setProxyModel(liste);   // the dialog takes it as its child
    // Qt's columns keep widths of their own, which cut a date or type in
    // most languages: they take the width of what they show once a folder
    // has been read.
    auto* baum = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    // The dialog's size as this code left it: once the user gives it another,
    // that one stays.
    std::optional<QSize> unsere;
    if (auto* dateien = qobject_cast<QFileSystemModel*>(liste->sourceModel()); baum && dateien)
        QObject::connect(dateien, &QFileSystemModel::directoryLoaded, &dlg, [&dlg, baum, &unsere] {
            for (int spalte = 1; spalte < 4; ++spalte)
                baum->resizeColumnToContents(spalte);
            if (unsere && dlg.size() != *unsere)
                return;
            breitGenug(dlg, *baum);
            unsere = dlg.size();
        });
    dlg.setAcceptMode(anfrage.speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(anfrage.speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filter = qtFilter(anfrage.filter);
    if (!filter.isEmpty())
        dlg.setNameFilters(filter);
    if (!anfrage.standardEndung.isEmpty())
        dlg.setDefaultSuffix(anfrage.standardEndung);
    if (!anfrage.dateiName.isEmpty())
        dlg.selectFile(anfrage.dateiName);
    if (baum)
        new SpaltenMenue(dlg, *baum);   // the dialog takes it as its child
    // A folder too long even for the screen is cut in "Look in": its
    // tooltip holds it whole, whichever folder the user goes to.
    if (auto* ordner = dlg.findChild<QComboBox*>(QStringLiteral("lookInCombo"))) {
        ordner->setToolTip(QDir::toNativeSeparators(dlg.directory().absolutePath()));
        QObject::connect(&dlg, &QFileDialog::directoryEntered, ordner,
                         [ordner](const QString& pfad) { ordner->setToolTip(QDir::toNativeSeparators(pfad)); });
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().front();
}

KonsolenMeldungen::KonsolenMeldungen(const QString& antwortListe)
{
    for (const QString& a : antwortListe.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = a.trimmed().toInt(&ok);
        if (ok)
            antworten.push_back(n);
    }
}

int KonsolenMeldungen::msgBox(const QString& text, int stil, const QString& titel)
{
    QString t = text;
    t.replace("\r", "\\r").replace("\n", "\\n");
    std::fprintf(stderr, "BOX\t%s\t%s\t%d\n", qUtf8Printable(titel), qUtf8Printable(t), stil);
    std::fflush(stderr);
    return ScriptedMessages::msgBox(text, stil, titel);
}

} // namespace lunqar::ui
