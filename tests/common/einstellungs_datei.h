#pragma once
// LUNQAR_SETTINGS pointed at a settings file of the test's own for as long as
// the object lives. The value before (or its absence) comes back when the
// object goes, on every way out of a test: a failed ASSERT returns early, and
// the next test in the process must not write into this test's folder.
#include <QByteArray>
#include <QString>

namespace lunqar::test {

class EinstellungsDatei {
public:
    explicit EinstellungsDatei(const QString& datei)
        : hatteVorher_(qEnvironmentVariableIsSet("LUNQAR_SETTINGS")), vorher_(qgetenv("LUNQAR_SETTINGS"))
    {
        setzen(datei);
    }
    ~EinstellungsDatei()
    {
        if (hatteVorher_)
            qputenv("LUNQAR_SETTINGS", vorher_);
        else
            qunsetenv("LUNQAR_SETTINGS");
    }
    EinstellungsDatei(const EinstellungsDatei&) = delete;
    EinstellungsDatei& operator=(const EinstellungsDatei&) = delete;

    // Another file for the rest of the object's life.
    static void setzen(const QString& datei) { qputenv("LUNQAR_SETTINGS", datei.toUtf8()); }

private:
    bool hatteVorher_;
    QByteArray vorher_;
};

} // namespace lunqar::test
