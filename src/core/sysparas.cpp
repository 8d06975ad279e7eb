#include "core/sysparas.h"

TSysParas SysParas;
