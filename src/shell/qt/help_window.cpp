#include "shell/qt/help_window.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "shell/help_text.h"

namespace kestrova {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Help"));
  resize(597, 535);
  m_memo = new QPlainTextEdit(this);
  m_memo->setObjectName(QStringLiteral("Memo1"));
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(13);
  m_memo->setFont(font);
  m_memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: rgb(255, 251, 240); }"));
  m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QStringList lines;
  for (const auto& l : helpLines()) lines << QString::fromUtf8(l);
  m_memo->setPlainText(lines.join(QLatin1Char('\n')));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_memo);
}

}  // namespace kestrova
