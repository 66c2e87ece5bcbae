#pragma once
#include <QLabel>
#include <QUrl>

// A label that opens a web address with the desktop's browser when clicked:
// blue, underlined, hand cursor. The underline stays when the caller sets a
// font of its own.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& caption, const QUrl& url, QWidget* parent = nullptr);

    QUrl url() const { return url_; }
    void setUrl(const QUrl& url) { url_ = url; }

signals:
    void clicked();

protected:
    // Left button released inside the label: opens the address, then clicked().
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void underline();

    QUrl url_;
};
