#include <gtest/gtest.h>

#include "panels/PanelFactories.h"
#include "panels/PanelTestRig.h"
#include "services/ZYOSingleton.h"
#include "support/TextFit.h"

using namespace zyo;
using namespace zyo::test;

class PanelTextFitTest : public ::testing::TestWithParam<PanelFactory>
{
};

// Every label of the panel, titles, captions and value texts alike, shows its whole text: no
// cut-off descender, no ellipsis, no squeezed letters, at every screen scale.
TEST_P (PanelTextFitTest, EveryLabelFitsItsBounds)
{
    PanelRig rig;
    ZYOSingleton::getInstance()->config.openGLEnabled = false;
    const auto& factory = GetParam();
    auto panel = factory.create (rig.state(), rig.shared());
    panel->setSize (factory.width, factory.height);

    for (const auto scale : screenScales())
        for (const auto& misfit : labelsThatDoNotFit (*panel, scale))
            ADD_FAILURE() << factory.name << " at scale " << scale << ": " << misfit;
}

INSTANTIATE_TEST_SUITE_P (EveryPanel, PanelTextFitTest, ::testing::ValuesIn (panelFactories()),
                          [] (const auto& entry) { return entry.param.name.toStdString(); });
