#include "shell/qt/help_window.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "shell/help_text.h"
#include "shell/qt/fonts.h"

namespace kestrova {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Help"));
  resize(597, 535);
  m_memo = new QPlainTextEdit(this);
  m_memo->setObjectName(QStringLiteral("Memo1"));
  m_memo->setFont(timesFont(13));
  m_memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: rgb(255, 251, 240); }"));
  m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // At its designed size the whole text shows without a scroll bar; should a font with taller
  // lines stand in, a scroll bar keeps the last lines within reach rather than cut off.
  m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QStringList lines;
  for (const auto& l : helpLines()) lines << QString::fromUtf8(l);
  m_memo->setPlainText(lines.join(QLatin1Char('\n')));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_memo);
}

}  // namespace kestrova
