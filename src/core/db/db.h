#pragma once
// The program's own databases: the access layer, the file schemas and
// openers, the statements, the users file, the variants database and the
// password cipher.

#include "core/db/access_file.h"
#include "core/db/db_access.h"
#include "core/db/db_error.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_openers.h"
#include "core/db/db_report.h"
#include "core/db/db_schema.h"
#include "core/db/db_tables.h"
#include "core/db/file_tables.h"
#include "core/db/password_hash.h"
#include "core/db/recordset.h"
#include "core/db/security_settings.h"
#include "core/db/sql_components.h"
#include "core/db/sql_images.h"
#include "core/db/sql_statement.h"
#include "core/db/sql_straps.h"
#include "core/db/sql_users.h"
#include "core/db/sql_variants.h"
#include "core/db/users_db.h"
#include "core/db/variant_items.h"
#include "core/db/variants_db.h"
#include "core/platform/cipher.h"
