#pragma once
// The info box: version, maker's notice and link, the company name and the
// two transmitter values that laser power control needs.
#include <QDialog>

class QLineEdit;

namespace lunqar::ui {

class InfoBox : public QDialog {
    Q_OBJECT
public:
    explicit InfoBox(QWidget* owner = nullptr);

    QLineEdit* firma() const { return m_text[0]; }
    QLineEdit* serie() const { return m_text[2]; }
    QLineEdit* intensitaet() const { return m_text[3]; }

    // The maker's web address the link opens.
    static QString webAdresse();

public slots:
    // OK: stores the three values and closes; a nominal intensity that is
    // not a number is refused with a message and the box stays open.
    void ok();

private:
    QLineEdit* m_text[4] = {};
};

// The raw-value window: a receiver reading typed by hand in millimetres.
class RohwertFenster : public QDialog {
    Q_OBJECT
public:
    explicit RohwertFenster(QWidget* owner = nullptr);
    QLineEdit* textX() const { return m_x; }
    QLineEdit* textY() const { return m_y; }

public slots:
    void uebernehmen();   // "Werte OK, weiter"

private:
    QLineEdit* m_x = nullptr;
    QLineEdit* m_y = nullptr;
};

} // namespace lunqar::ui
