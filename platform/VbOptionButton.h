#pragma once
// Option buttons and check boxes whose Click handler runs whenever their value
// changes, also when code sets it, as the window designs rely on; an option
// button can also be cleared by code.

#include <QCheckBox>
#include <QRadioButton>

class VbOptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit VbOptionButton(QWidget* parent = nullptr);

    bool Value() const { return isChecked(); }
    // Setting true clears the other option buttons of the same container.
    void setValue(bool on);

signals:
    // The button became the chosen one (by the user or by code).
    void Click();

protected:
    // A click never clears an option button, also not the only one of its
    // container (Qt lets a lone exclusive button be clicked off).
    void nextCheckState() override;
    // Tab and Shift+Tab into a group land on its chosen option, and an arrow
    // chooses the option it moves to, as option buttons of a group answer the
    // keyboard on the desktop the designs were made for; Qt lands on the option
    // that had the focus last and moves the focus alone when that one is not chosen.
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    VbOptionButton* chosenSibling() const;
};

class VbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit VbCheckBox(QWidget* parent = nullptr);

    // 1 ticked, 0 clear.
    int Value() const { return isChecked() ? 1 : 0; }
    void setValue(int value) { setChecked(value != 0); }

signals:
    // The value changed (by the user or by code).
    void Click();
};
