#pragma once
// Small progress window shown while one port search runs: it can be neither
// closed nor moved, and stays centred on its owner.
#include <QDialog>

class QProgressBar;

namespace lunqar::ui {

class ScanFenster : public QDialog {
    Q_OBJECT
public:
    enum Geraet { Empfaenger, Leistung, Entfernung };
    explicit ScanFenster(Geraet geraet, QWidget* owner = nullptr);

    void setBereich(int minimum, int maximum);
    void setWert(int wert);
    int wert() const;
    int maximum() const;
    // True once the window has been painted since it was shown.
    bool gemalt() const { return m_gemalt; }

protected:
    void reject() override;
    void paintEvent(QPaintEvent* e) override;

private:
    QProgressBar* m_balken = nullptr;
    bool m_gemalt = false;
};

} // namespace lunqar::ui
