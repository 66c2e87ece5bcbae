#pragma once
// The setting of the statement window tests: the fiscal year's database
// with a municipality record, the data module connected to it, messages
// recorded, and every modal window driven: the preview's document is kept
// instead of being shown.

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <optional>

#include "BaseDados.h"
#include "StatementWindow.h"
#include "fixtures/StatementDatabase.h"
#include "preview/ReportPreview.h"
#include "report/FontSubstitutions.h"
#include "support/Seams.h"
#include "widgets/DateEdit.h"
#include "widgets/RadioGroup.h"

class WindowFixture : public ::testing::Test {
protected:
    // `server`: the data module reaches the database through that Firebird
    // server (host/port) instead of the embedded engine.
    explicit WindowFixture(const QString& server = QString())
        : db(2014, server), modal([this](QDialog& window) {
              if (auto* preview = dynamic_cast<ReportPreview*>(&window)) {
                  previews.push_back(preview->document());
                  previewMaximized.push_back(preview->windowState().testFlag(Qt::WindowMaximized));
              }
              return int(QDialog::Rejected);
          })
    {
        VersaoPlanilha = QString::fromUtf8(" - Planilha - Versão 2011-2)");
    }
    ~WindowFixture() override { QApplication::processEvents(); }
    // The program's fonts, so that texts measure as they print.
    static void SetUpTestSuite() { InstallFontSubstitutions(); }

    // Shows the window and makes it the active one, so that focus moves are seen.
    template <class Window>
    static void showActive(Window& window)
    {
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }

    // Whether `control` holds the window's focus (the window's own record, so
    // that it holds whichever window the test platform activated last).
    static bool focusIn(const QWidget& window, const QWidget* control)
    {
        const QWidget* focus = window.focusWidget();
        return focus && (focus == control || control->isAncestorOf(focus));
    }

    // Picks a quarter from the list as the user does.
    static void pickQuarter(StatementWindow& window, int index)
    {
        window.cbMesRef->setCurrentIndex(index);
        emit window.cbMesRef->activated(index);
    }

    // Sets the period as the user would type it.
    static void setPeriod(StatementWindow& window, const QDate& inicio, const QDate& fim)
    {
        window.evDataIni->setDate(inicio);
        window.evDataFim->setDate(fim);
    }

    // Prints the first quarter in the unit of item `unit` of grUnid as the
    // user does (the window shown first); answers the preview's document.
    ReportDocument print(StatementWindow& window, int unit = 0)
    {
        if (!window.isVisible())
            window.show();
        pickQuarter(window, 0);
        window.grUnid->setItemIndex(unit);
        const size_t before = previews.size();
        window.BtnImprimir->click();
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(previews.size(), before + 1);
        return previews.size() > before ? previews.back() : ReportDocument();
    }

    StatementDatabase db;
    MessageRecorder messages;
    ModalDriver modal;
    std::vector<ReportDocument> previews;
    std::vector<bool> previewMaximized;
};
