/*
 * Binds the query commands to their windows in the registry. Three commands open their windows
 * directly. The size analysis window is created with an openOrder callback, which shows an order
 * it made in the orders window.
 */
#include "queries/forms/querycommands.h"

#include "moneydocs/forms/uOrders.h"
#include "queries/forms/uCxBmk.h"
#include "queries/forms/uCxCmfx.h"
#include "queries/forms/uCxGys.h"
#include "queries/forms/uCxSpkm.h"
#include "shell/forms/commandregistry.h"
#include "shell/forms/umain.h"

namespace {

// An order the size analysis made, shown in the order window.
void showOrder(Tfrmmain& main, const QString& number) {
    // showChild is keyed by the class name and given a factory; the window it returns is cast, so
    // a window of another type is shown without a document.
    ChildWindow* window = main.showChild(TfrmOrders::staticMetaObject.className(),
                                         [&main] { return new TfrmOrders(main.context()); });
    if (auto* orders = qobject_cast<TfrmOrders*>(window)) orders->showDocument(number);
}

}  // namespace

void registerQueryCommands(CommandRegistry& registry) {
    registry.bindWindow<TfrmCxSpkM>("alCxspkm");
    registry.bindWindow<TfrmCxBmk>("alCxBmkM");
    registry.bindWindow<TfrmCxGys>("alcxgyxx");
    // This command uses bind rather than bindWindow, so that the factory can set openOrder before
    // the window is returned.
    registry.bind("alCxCmfx", [](Tfrmmain& main) {
        main.showChild(TfrmCxCmfx::staticMetaObject.className(), [&main] {
            auto* window = new TfrmCxCmfx(main.context());
            window->openOrder = [&main](const QString& number) { showOrder(main, number); };
            return window;
        });
    });
}
