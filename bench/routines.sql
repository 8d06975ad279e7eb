-- The statements behind bench_routines, for timing with the sqlite3 shell on
-- the same file:  sqlite3 FILE < bench/routines.sql
-- (keys as bench_routines reports them for a datagen file with seed 1)
.timer on
.print product grid (20,000 rows)
.output /dev/null
SELECT "FModelID","FIndex","FBianma","FName","FXinghao","FGuige","FUnit","FWeight","FFactoryPrice","FHongbenPrice","FSalePrice1","FSalePrice2","FSalePrice3","FSalePrice4","FSalePrice5" FROM "cqproduct" where fhide=0 order by fxinghao asc,fguige asc;
.output stdout
.print bill grid (100,000 rows)
.output /dev/null
SELECT "FInterID","FEntryID","fbianma","Fname","fxinghao","fguige","fcolor","fpack","fqty","funit","fprice","famount","fcompany","fdescription","FQuoteInterID","FQuoteEntryID","FGRCB" FROM "cqsalebill" order by FInterID desc, FEntryID asc limit 100000;
.output stdout
.print outstanding by customer (the busiest)
SELECT (SELECT COALESCE(SUM(famount), 0) FROM cqsalebill WHERE fcs = 'O''Brien Electric'), (SELECT COALESCE(SUM(famount), 0) FROM cqsaleshoukuan WHERE fcs = 'O''Brien Electric');
.print outstanding by contract
SELECT (SELECT COALESCE(SUM(famount), 0) FROM cqsalebill WHERE fcontractno = 'HT2018-59770'), (SELECT COALESCE(SUM(famount), 0) FROM cqsaleshoukuan WHERE fcontractno = 'HT2018-59770');
.print outstanding by invoice
SELECT (SELECT COALESCE(SUM(famount), 0) FROM cqsalebill WHERE fchepai = 'FP00000003'), (SELECT COALESCE(SUM(famount), 0) FROM cqsaleshoukuan WHERE FInvoiceNo = 'FP00000003');
.print customer balance before a day
SELECT (SELECT COALESCE(SUM(famount), 0) FROM cqsalebill WHERE fcs = 'O''Brien Electric' AND fdate < '2020-01-01'), (SELECT COALESCE(SUM(famount), 0) FROM cqsaleshoukuan WHERE fcs = 'O''Brien Electric' AND fdate < '2020-01-01');
.print structure cost (two statements)
SELECT FModelID FROM cqproduct WHERE FXinghao = 'YJV' AND FGuige = '3*95' ORDER BY FModelID LIMIT 1;
SELECT COALESCE(SUM((SELECT m.FPrice FROM cqmaterial m WHERE m.FItemID = c.FMaterialID LIMIT 1) * c.FConsume), 0) FROM cqconsume c WHERE c.FModelID = 10691;
.print delivered quantities, nothing to change (two statements)
BEGIN;
UPDATE cqsalequote SET FOutQty = 0 WHERE rowid IN (SELECT q.rowid FROM cqsalequote q WHERE q.FOutQty IS NOT 0 AND NOT (q.FInterID > 0 AND q.FEntryID > 0 AND EXISTS (SELECT 1 FROM cqsalebill b WHERE b.FQuoteInterID = q.FInterID AND b.FQuoteEntryID = q.FEntryID)));
UPDATE cqsalequote SET FOutQty = s.qty FROM (SELECT FQuoteInterID AS qi, FQuoteEntryID AS qe, COALESCE(SUM(fqty), 0) AS qty FROM cqsalebill WHERE FQuoteInterID > 0 AND FQuoteEntryID > 0 GROUP BY FQuoteInterID, FQuoteEntryID) AS s WHERE cqsalequote.FInterID = s.qi AND cqsalequote.FEntryID = s.qe AND cqsalequote.FOutQty IS NOT s.qty;
COMMIT;
.print personal costs (two statements)
BEGIN;
UPDATE cqsalebill SET FGRCB = COALESCE(q.FGRCB, 0) FROM cqsalequote q WHERE cqsalebill.FQuoteInterID > 0 AND cqsalebill.FQuoteEntryID > 0 AND q.FInterID = cqsalebill.FQuoteInterID AND q.FEntryID = cqsalebill.FQuoteEntryID AND cqsalebill.FGRCB IS NOT COALESCE(q.FGRCB, 0);
UPDATE cqsalebill SET FGRCB = 0 WHERE FGRCB IS NULL;
COMMIT;
