// kovret: reciprocal mean transmission of broken paths over the inner disc of
// two concentric circles, for the cases of KOVRET.DAT.
#include "apps/program_entry.h"
#include "driver/case_driver.h"
#include "model_kovret/kovret_model.h"

int main(int argc, char** argv) {
  static model_kovret::KovretModel model;
  apps::program_entry(argc, argv, driver::kKovret, model);
}
