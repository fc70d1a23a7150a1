// kovren: ratios of attenuation sums of broken paths over the ring between
// two concentric circles, for the cases of KOVREN.DAT.
#include "apps/program_entry.h"
#include "driver/case_driver.h"
#include "model_kovren/kovren_model.h"

int main(int argc, char** argv) {
  static model_kovren::KovrenModel model;
  apps::program_entry(argc, argv, driver::kKovren, model);
}
