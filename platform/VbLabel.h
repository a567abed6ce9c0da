#pragma once
// A label as the window designs use it: with AutoSize and WordWrap it keeps the
// width it is given and takes the height of its wrapped text at once, again
// whenever its width, text or font changes; with AutoSize alone it takes the
// size of its text.

#include <QLabel>

class VbLabel : public QLabel {
    Q_OBJECT
public:
    explicit VbLabel(QWidget* parent = nullptr);
    VbLabel(const QString& caption, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString Caption() const { return text(); }

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);

    void setFontSize(double points);
    double FontSize() const { return font().pointSizeF(); }

    // A label that stands for a command (a link): Tab reaches it, a dotted
    // outline marks it while it has the focus, and Enter or Space click it.
    void setKeyboardLink(bool on);
    bool KeyboardLink() const { return m_keyboardLink; }
    // Something reacts to the label's clicks.
    bool HasClickHandler() const;

signals:
    // A click on the label (labels of the designs react to clicks).
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();
    bool m_autoSize = false;
    bool m_wordWrap = false;
    bool m_fitting = false;
    bool m_keyboardLink = false;
};
