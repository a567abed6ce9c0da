#pragma once
// A window of the suite: created on first use, loaded once, unloaded on request.
// Controls live on client() and are placed in twips; the load, activate,
// resize and unload handlers are the window's own overrides.

#include <QMainWindow>
#include <QString>

class QAbstractButton;

class VbForm : public QMainWindow {
    Q_OBJECT
public:
    enum UnloadMode { vbFormControlMenu = 0, vbFormCode = 1 };
    enum WindowStateValue { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

    explicit VbForm(const QString& name, QWidget* parent = nullptr);
    ~VbForm() override;

    QWidget* client() const { return m_client; }
    QString Name() const { return objectName(); }

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    // Inner size in twips; 0 while the window is minimised. While it is hidden
    // (its client area is laid out only when shown), the size the client area
    // takes when shown.
    int ScaleWidth() const;
    int ScaleHeight() const;
    // Outer geometry in twips.
    int Width() const;
    int Height() const;
    int Left() const;
    int Top() const;
    void setWidth(int twips);
    void setHeight(int twips);
    void moveTo(int leftTwips, int topTwips);
    void setClientSize(int widthTwips, int heightTwips);
    void centerOnScreen();
    // A fixed single border without maximise and minimise buttons.
    void setFixedBorder();

    int WindowState() const;
    void setWindowStateValue(int state);

    // Enter presses the default button (unless the focus is on another command
    // button, which Enter presses), Esc the cancel button (KeyboardRules).
    void setDefaultButton(QAbstractButton* button) { m_defaultButton = button; }
    void setCancelButton(QAbstractButton* button) { m_cancelButton = button; }

    bool isUnloaded() const { return m_unloaded; }
    bool isLoaded() const { return m_loaded && !m_unloaded; }

signals:
    // Emitted when the window is hidden or unloaded: a modal show ends here.
    void dismissed();

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int& cancel, int unloadMode) { Q_UNUSED(cancel); Q_UNUSED(unloadMode); }
    virtual void Form_Unload(int& cancel) { Q_UNUSED(cancel); }

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class Forms;
    int menuBarHeight() const;
    QWidget* m_client;
    QAbstractButton* m_defaultButton = nullptr;
    QAbstractButton* m_cancelButton = nullptr;
    bool m_loaded = false;
    bool m_unloaded = false;
};
